// Starts the game in the page. The address's query gives the command line a desktop player
// would type (?script=FILE plays a scenario; seed, skip-splash, start-scene, size, log and
// mute as their options); the data folder lives in the browser's IndexedDB. Each of the
// game's files is fetched the first time the game opens it and kept in the page's file cache,
// from which the next visit takes it before the game starts, with or without a network (a
// service worker never sees the page's own fetches made while the game waits, so the page
// keeps them itself; the worker keeps the page's own files).
'use strict';
(function () {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const DATA = '/data';
  const SCENARIO = '/scenario.txt';
  const scripted = query.has('script');

  // What the game asks of the page (host/web/WebPage.cpp), and what a test reads.
  const nurvelo = {
    saves: 0,         // copies of the data folder that reached IndexedDB
    saving: false,
    result: null,     // {ok, message} once a scenario has ended
    fetched: [],      // [path, bytes] of each file fetched, in order
    keeping: 0,       // fetched files still being put in the page's file cache
    missed: [],       // files that could not be fetched
    started: 0,       // performance.now() when the game's main began

    keepData() {
      if (nurvelo.saving) {
        again = true;
        return;
      }
      nurvelo.saving = true;
      FS().syncfs(false, (error) => {
        nurvelo.saving = false;
        if (error) console.warn('nurvelo: progress not kept in the browser:', error);
        else nurvelo.saves++;
        if (again) {
          again = false;
          nurvelo.keepData();
        }
      });
    },

    // The running screen's class; "" until the game has started.
    screen() {
      return nurvelo.started ? UTF8ToString(Module._nurvelo_screen()) : '';
    },

    scenarioDone(ok, message) {
      nurvelo.result = {ok, message};
      status.classList.add('gone');
    },

    download(path) {
      const bytes = FS().readFile(path);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
      link.download = path.slice(path.lastIndexOf('/') + 1);
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    },
  };
  let again = false;

  const FS = () => Module.FS;

  function commandLine() {
    const args = ['--data-dir', DATA];
    if (scripted) args.push('--script', SCENARIO);
    else if (!query.has('size')) args.push('--size', `${innerWidth}x${innerHeight}`);
    for (const flag of ['skip-splash', 'log', 'mute'])
      if (query.has(flag)) args.push('--' + flag);
    for (const option of ['seed', 'start-scene', 'size'])
      if (query.has(option)) args.push('--' + option, query.get(option));
    return args;
  }

  // A file's bytes, fetched while the game waits: the game reads its files as a desktop
  // program does, and each is small.
  function fetchNow(url) {
    const xhr = new XMLHttpRequest();
    xhr.open('GET', url, false);
    xhr.overrideMimeType('text/plain; charset=x-user-defined');
    xhr.send(null);
    if (xhr.status !== 200) throw new Error(`HTTP ${xhr.status}`);
    const text = xhr.responseText;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  const FILES = 'nurvelo-files';
  let fileCache = null;  // the page's file cache, once open

  // A file of the game's file system whose bytes are fetched when first read (unless `kept`
  // gives them); its size is known from the list, so looking at it fetches nothing.
  function addFile(path, url, size, kept) {
    const slash = path.lastIndexOf('/');
    const folder = path.slice(0, slash) || '/';
    FS().mkdirTree(folder);
    const node = FS().createFile(folder, path.slice(slash + 1), {}, true, false);
    let bytes = kept || null;
    Object.defineProperty(node, 'contents', {
      configurable: true,
      get() {
        if (!bytes) {
          try {
            bytes = fetchNow(url);
            keep(url, bytes);
          } catch (error) {
            console.warn(`nurvelo: ${path} could not be fetched (${error.message})`);
            nurvelo.missed.push(path);
            bytes = new Uint8Array(0);
          }
          nurvelo.fetched.push([path, bytes.length]);
        }
        return bytes;
      },
      set(value) {
        bytes = value;
      },
    });
    Object.defineProperty(node, 'usedBytes', {
      configurable: true,
      get: () => (bytes ? bytes.length : size),
      set() {},
    });
  }

  // Something the game needs before its main runs, fetched meanwhile.
  function before(name, work) {
    Module.addRunDependency(name);
    work().catch((error) => {
      console.warn(`nurvelo: ${name}: ${error.message}`);
      if (scripted) nurvelo.scenarioDone(false, `${name}: ${error.message}`);
    }).finally(() => Module.removeRunDependency(name));
  }

  function prepare() {
    // A scenario may post the question form to a test's own server (as the desktop
    // program's environment variable of the same name does); a player's page never.
    if (scripted && query.has('submit-url')) ENV.NURVELO_SUBMIT_URL = query.get('submit-url');
    FS().mkdir(DATA);
    FS().mount(IDBFS, {}, DATA);
    before('data', () => new Promise((resolve, reject) =>
      FS().syncfs(true, (error) => (error ? reject(new Error(String(error))) : resolve()))));
    before('files', async () => {
      const list = await (await fetch('files.json')).json();
      const kept = await keptFiles(list.files);
      for (const [path, url, size] of list.files) addFile(path, url, size, kept.get(url));
    });
    if (scripted) {
      before('scenario', async () => {
        const response = await fetch(query.get('script'));
        if (!response.ok) throw new Error(`${query.get('script')}: HTTP ${response.status}`);
        FS().writeFile(SCENARIO, new Uint8Array(await response.arrayBuffer()));
      });
    }
  }

  // Puts a fetched file in the page's file cache for the next visit.
  function keep(url, bytes) {
    if (!fileCache) return;
    nurvelo.keeping++;
    fileCache.put(url, new Response(bytes))
      .catch((error) => console.warn(`nurvelo: ${url} not kept for the next visit: ${error.message}`))
      .finally(() => nurvelo.keeping--);
  }

  // What earlier visits fetched, by address; files of older builds (addresses no longer
  // listed) leave the cache.
  async function keptFiles(listed) {
    const kept = new Map();
    if (!('caches' in window)) return kept;
    try {
      fileCache = await caches.open(FILES);
      const wanted = new Set(listed.map(([, url]) => new URL(url, location.href).href));
      await Promise.all((await fileCache.keys()).map(async (request) => {
        if (!wanted.has(request.url)) return fileCache.delete(request);
        const response = await fileCache.match(request);
        const url = request.url.slice(new URL('.', location.href).href.length);
        kept.set(url, new Uint8Array(await response.arrayBuffer()));
      }));
    } catch (error) {
      console.warn('nurvelo: the file cache cannot be read:', error.message);
    }
    return kept;
  }

  // Browsers start sound only after the player has touched the page.
  function startSoundOnFirstTouch() {
    const start = () => {
      const context = Module.SDL2 && Module.SDL2.audioContext;
      if (context && context.state === 'suspended') context.resume();
      if (!context || context.state !== 'suspended') {
        for (const type of ['pointerdown', 'touchend', 'keydown']) removeEventListener(type, start, true);
      }
    };
    for (const type of ['pointerdown', 'touchend', 'keydown']) addEventListener(type, start, true);
  }

  // The browser's back button is the game's back key: a page of history is kept to step
  // back into, and put back each time.
  function backButtonAsBackKey() {
    history.pushState({nurvelo: true}, '');
    addEventListener('popstate', () => {
      Module._nurvelo_back();
      history.pushState({nurvelo: true}, '');
    });
  }

  // The game sizes the canvas to the window, but a landscape game on a portrait window asks
  // for the window turned: the canvas is then shown scaled down to fit, whole, until the
  // player turns the device (the window's new shape sizes the canvas again). SDL maps the
  // pointer through the canvas's shown size, so taps land where they are shown.
  function keepCanvasInWindow() {
    const fit = () => {
      const scale = Math.min(innerWidth / canvas.width, innerHeight / canvas.height);
      const shown = scale < 0.999;
      canvas.style.width = shown ? `${Math.floor(canvas.width * scale)}px` : '';
      canvas.style.height = shown ? `${Math.floor(canvas.height * scale)}px` : '';
      canvas.style.top = shown ? `${Math.floor((innerHeight - canvas.height * scale) / 2)}px` : '';
    };
    new MutationObserver(fit).observe(canvas, {attributes: true, attributeFilter: ['width', 'height']});
    addEventListener('resize', fit);
  }

  window.Module = {
    canvas,
    arguments: commandLine(),
    nurvelo,
    preRun: [prepare],
    onRuntimeInitialized() {
      nurvelo.started = performance.now();
      if (!scripted) status.classList.add('gone');
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  window.nurvelo = nurvelo;

  if (!scripted) {
    keepCanvasInWindow();
    startSoundOnFirstTouch();
    backButtonAsBackKey();
    canvas.focus();
  }
  if ('serviceWorker' in navigator && !query.has('no-worker')) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('nurvelo: no offline worker:', error));
  }
})();
