// The browser build played in Debian's Chromium, headless: a scenario played in the page
// gives the same frames as the native headless program, a reload keeps the progress, and a
// second visit starts and plays with no server to reach.
//
//   node --test tests/web/page.test.js
// NURVELO_SITE (default build-web/site) is the built page, NURVELO_NATIVE (default
// build/nurvelo) the native program, NURVELO_CHROMIUM (default /usr/bin/chromium) the browser;
// the frames side by side go to NURVELO_PAGE_OUT (default build-web/page-test).
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const {PNG} = require('pngjs');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve.js');

const root = path.resolve(__dirname, '../..');
const site = process.env.NURVELO_SITE || path.join(root, 'build-web/site');
const native = process.env.NURVELO_NATIVE || path.join(root, 'build/nurvelo');
const chromium = process.env.NURVELO_CHROMIUM || '/usr/bin/chromium';
const out = process.env.NURVELO_PAGE_OUT || path.join(root, 'build-web/page-test');
const scenarios = path.join(__dirname, 'scenarios');
const SEED = 7;

// Text is rasterised by the same FreeType, but blending in the browser's build may round a
// little differently: a pixel counts as different past this much in a channel, and a frame
// may have this share of such pixels.
const CHANNEL_TOLERANCE = 40;
const DIFFERENT_SHARE = 0.01;

// The share of pixels of two same-sized frames that differ past the tolerance.
function differentShare(a, b) {
  assert.deepEqual([a.width, a.height], [b.width, b.height], 'the frames differ in size');
  let different = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    for (let c = 0; c < 3; ++c) {
      if (Math.abs(a.data[i + c] - b.data[i + c]) > CHANNEL_TOLERANCE) {
        different++;
        break;
      }
    }
  }
  return different / (a.width * a.height);
}

// The native frame, the page's and where they differ, side by side, for a person to look at.
function sideBySide(file, nativeFrame, pageFrame) {
  const {width, height} = nativeFrame;
  const joined = new PNG({width: width * 3, height});
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      const put = (column, r, g, b) => {
        const j = (y * width * 3 + column * width + x) * 4;
        joined.data.set([r, g, b, 255], j);
      };
      put(0, ...nativeFrame.data.subarray(i, i + 3));
      put(1, ...pageFrame.data.subarray(i, i + 3));
      const far = [0, 1, 2].some((c) => Math.abs(nativeFrame.data[i + c] - pageFrame.data[i + c]) > CHANNEL_TOLERANCE);
      put(2, far ? 255 : 40, far ? 0 : 40, far ? 0 : 40);
    }
  }
  fs.writeFileSync(file, PNG.sync.write(joined));
}

// Plays the scenarios one after another on one native device; the shots land in the folder
// returned.
function nativeShots(...played) {
  const dir = fs.mkdtempSync(path.join(out, 'native-'));
  fs.mkdirSync(path.join(dir, 'device'));
  for (const scenario of played) {
    execFileSync(native, ['--headless', '--seed', String(SEED), '--data-dir', path.join(dir, 'device'),
                          '--script', path.join(scenarios, scenario)], {cwd: dir, stdio: 'pipe'});
  }
  return dir;
}

const why = !fs.existsSync(chromium) ? `no browser at ${chromium}`
  : !fs.existsSync(path.join(site, 'game.wasm')) ? `no browser build in ${site}`
    : !fs.existsSync(native) ? `no native program at ${native}` : '';

describe('the page', {skip: why || false, timeout: 240000}, () => {
  let server;
  let browser;
  let page;
  let address;

  before(async () => {
    fs.mkdirSync(out, {recursive: true});
    fs.mkdirSync(path.join(out, 'made'), {recursive: true});
    server = await serve(site, {mounts: [['/scenarios/', scenarios], ['/made/', path.join(out, 'made')]]});
    address = `http://127.0.0.1:${server.address().port}/`;
    browser = await puppeteer.launch({executablePath: chromium, headless: true,
                                      args: ['--no-sandbox']});
    page = await browser.newPage();
    await page.setViewport({width: 768, height: 1280, hasTouch: true});
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
  });

  // Plays a scenario in the page; resolves with its outcome once the page reports it.
  async function playInPage(scenario) {
    await page.goto(`${address}?script=scenarios/${scenario}&seed=${SEED}`);
    await page.waitForFunction(() => window.nurvelo && nurvelo.result, {timeout: 120000});
    return page.evaluate(() => nurvelo.result);
  }

  // Each shot the page's scenario wrote against the native one of the same name.
  async function compareShots(nativeDir, shots) {
    for (const shot of shots) {
      const pageBytes = Buffer.from(await page.evaluate((name) => Array.from(Module.FS.readFile(name)), shot));
      const pageFrame = PNG.sync.read(pageBytes);
      const nativeFrame = PNG.sync.read(fs.readFileSync(path.join(nativeDir, shot)));
      sideBySide(path.join(out, `side-by-side-${shot}`), nativeFrame, pageFrame);
      const share = differentShare(nativeFrame, pageFrame);
      assert.ok(share <= DIFFERENT_SHARE, `${shot}: ${(share * 100).toFixed(2)}% of the pixels differ`);
    }
  }

  // Waits for the page's storage: the data folder's copy and the files it keeps.
  const settled = () => page.waitForFunction(() => !nurvelo.saving && nurvelo.keeping === 0, {timeout: 30000});

  const screen = () => page.evaluate(() => nurvelo.screen());
  // A screen takes input once its entrance has played.
  const entered = () => new Promise((resolve) => setTimeout(resolve, 2500));
  const screenIs = (name) => page.waitForFunction((n) => window.nurvelo && nurvelo.screen() === n, {timeout: 30000}, name);

  test('the main menu of a first visit needs at most 5 MB from the network', async () => {
    // A browser with nothing kept from earlier visits, counting the bytes that come.
    const context = await browser.createBrowserContext();
    const fresh = await context.newPage();
    await fresh.setViewport({width: 768, height: 1280});
    const session = await fresh.createCDPSession();
    await session.send('Network.enable');
    let bytes = 0;
    session.on('Network.loadingFinished', (event) => {
      bytes += event.encodedDataLength;
    });
    await fresh.goto(address);
    await fresh.waitForFunction(() => window.nurvelo && nurvelo.screen() === 'MainMenu', {timeout: 30000});
    await fresh.waitForFunction(() => nurvelo.keeping === 0, {timeout: 30000});
    await fresh.screenshot({path: path.join(out, 'page-main-menu.png')});
    await context.close();
    assert.ok(bytes > 0 && bytes <= 5 * 1024 * 1024, `${(bytes / 1048576).toFixed(2)} MB came for the main menu`);
  });

  test('a practice question played in the page gives the native frames, and its share downloads', async () => {
    const nativeDir = nativeShots('practice.txt');
    const downloads = fs.mkdtempSync(path.join(out, 'downloads-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    const outcome = await playInPage('practice.txt');
    assert.deepEqual(outcome, {ok: true, message: ''});
    await page.screenshot({path: path.join(out, 'page-after-practice.png')});  // the scenario's last frame
    await compareShots(nativeDir, ['menu.png', 'question.png', 'next.png']);
    await settled();
    assert.ok(await page.evaluate(() => nurvelo.saves) > 0, 'the progress never reached the browser\'s storage');
    // The shared picture, as the player's browser saved it.
    let saved = [];
    for (let i = 0; i < 50 && !saved.length; ++i) {
      saved = fs.readdirSync(downloads).filter((name) => name.endsWith('.png'));
      if (!saved.length) await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(saved.length, 1, 'the shared picture was not downloaded');
    assert.deepEqual([...fs.readFileSync(path.join(downloads, saved[0])).subarray(1, 4)], [0x50, 0x4e, 0x47]);
  });

  test('a reload keeps the progress, and the reset clears it as natively', async () => {
    const nativeDir = nativeShots('practice.txt', 'after-reload.txt');
    const outcome = await playInPage('after-reload.txt');
    assert.deepEqual(outcome, {ok: true, message: ''});
    await compareShots(nativeDir, ['reset.png', 'reset-done.png']);
    await settled();
  });

  // The question form posts to a server of another origin (another port): the post arrives
  // either way, and the page reads the answer only where the server allows its origin.
  test('the question form posts across origins through the browser', async () => {
    const cases = [
      {allow: true, status: 500, logged: 'kirim: the server answered 500'},
      {allow: false, status: 200, logged: 'got no response'},
    ];
    for (const {allow, status, logged} of cases) {
      const posts = [];
      const form = http.createServer((request, response) => {
        let body = '';
        request.on('data', (chunk) => (body += chunk));
        request.on('end', () => {
          if (request.method === 'POST') posts.push([request.url, request.headers['content-type'], body]);
          response.writeHead(status, allow ? {'Access-Control-Allow-Origin': request.headers.origin || '*'} : {}).end();
        });
      });
      await new Promise((resolve) => form.listen(0, '127.0.0.1', resolve));
      const name = `kirim-${allow ? 'allowed' : 'refused'}.txt`;
      fs.writeFileSync(path.join(out, 'made', name), [
        'wait 7', 'expect-scene Splash', 'wait 1', 'expect-scene KirimSoal', 'tap 384 575',
        'type "a & b = c + 5%"', 'tap-text "Kirim"', 'wait-network', `expect-log "${logged}"`, ''].join('\n'));
      await page.goto(`${address}?script=made/${name}&start-scene=KirimSoal` +
                      `&submit-url=http://127.0.0.1:${form.address().port}`);
      await page.waitForFunction(() => window.nurvelo && nurvelo.result, {timeout: 60000});
      const outcome = await page.evaluate(() => nurvelo.result);
      form.close();
      assert.deepEqual(outcome, {ok: true, message: ''}, `allowed: ${allow}`);
      assert.deepEqual(posts, [['/bimbelnurvelo/submit.php', 'application/x-www-form-urlencoded',
                                'username=&mapel=&kelas=&pertanyaan=a+%26+b+%3D+c+%2B+5%25&jwb_benar=&jwb1=&jwb2=']]);
    }
  });

  test('the page installs, and a second visit plays with the server gone, by touch, Escape and back', async () => {
    // The first visit as a player makes it: the menu, Mulai, and back.
    await page.goto(address);
    await screenIs('MainMenu');
    await page.mouse.click(384, 645);
    await page.waitForFunction(() => nurvelo.screen() !== 'MainMenu', {timeout: 10000});
    const next = await screen();
    await entered();
    await page.keyboard.press('Escape');
    await screenIs('MainMenu');
    await entered();
    await settled();
    // Its manifest, icons and worker let the browser install it to a home screen.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const session = await page.createCDPSession();
    assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);

    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    server = null;
    await page.goto(address);
    await screenIs('MainMenu');
    await page.touchscreen.tap(384, 645);
    await screenIs(next);
    await entered();
    await page.screenshot({path: path.join(out, 'page-offline.png')});
    await page.keyboard.press('Escape');
    await screenIs('MainMenu');
    await entered();
    await page.mouse.click(384, 645);
    await screenIs(next);
    await entered();
    await page.evaluate(() => history.back());
    await screenIs('MainMenu');
    assert.deepEqual(await page.evaluate(() => nurvelo.missed), [], 'files the offline visit could not read');
  });
});
