// How fast and how large the browser build is, in Debian's Chromium, headless, from a local
// server: the time from opening the page to its first frame and to the main menu (first and
// second visit), the main menu's frame rate with the browser held to two cores, and the size
// of the program (raw and gzipped) and of what a first visit fetches for the main menu.
//
//   node tests/bench/web_bench.js [SITE]     (default build-web/site; run tools/web.sh first)
// Prints a Markdown table (the README's). Not a test: it judges nothing.
'use strict';
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const web = path.resolve(__dirname, '../web');
const puppeteer = require(path.join(web, 'node_modules/puppeteer-core'));
const {serve} = require(path.join(web, 'serve.js'));

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
const chromium = process.env.NURVELO_CHROMIUM || '/usr/bin/chromium';
const ROUNDS = 5;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Chromium on the given cores only (taskset), with a profile of its own.
async function launch(cores) {
  const wrapper = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'nurvelo-bench-')), 'chromium');
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cores} ${chromium} "$@"\n`, {mode: 0o755});
  return puppeteer.launch({executablePath: wrapper, headless: true, args: ['--no-sandbox']});
}

// Milliseconds from navigation to the page's first drawn frame and to the main menu.
async function start(page, address) {
  const began = Date.now();
  await page.goto(address);
  await page.waitForFunction(() => window.nurvelo && nurvelo.started && Module._nurvelo_frames_drawn() > 0,
                             {polling: 'raf', timeout: 60000});
  const firstFrame = Date.now() - began;
  await page.waitForFunction(() => nurvelo.screen() === 'MainMenu', {polling: 'raf', timeout: 60000});
  return [firstFrame, Date.now() - began];
}

async function main() {
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const rows = [];

  // Start-up, each round in a fresh browser (a first visit), then again in the same one.
  const first = [];
  const second = [];
  let fetched = 0;
  for (let round = 0; round < ROUNDS; ++round) {
    const browser = await launch('0-1');
    const page = await browser.newPage();
    await page.setViewport({width: 412, height: 915});
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    let bytes = 0;
    session.on('Network.loadingFinished', (event) => {
      bytes += event.encodedDataLength;
    });
    first.push(await start(page, `${address}?skip-splash`));
    await page.waitForFunction(() => nurvelo.keeping === 0);
    fetched = bytes;
    second.push(await start(page, `${address}?skip-splash`));
    await browser.close();
  }
  rows.push(['Opening to the first frame, first visit (2 cores)', `${median(first.map((t) => t[0]))} ms`, '']);
  rows.push(['Opening to the main menu, first visit (2 cores)', `${median(first.map((t) => t[1]))} ms`, 'at most 3 s']);
  rows.push(['Opening to the main menu, second visit (2 cores)', `${median(second.map((t) => t[1]))} ms`, 'at most 3 s']);

  // The main menu's frames over ten seconds of wall clock, on two cores.
  {
    const browser = await launch('0-1');
    const page = await browser.newPage();
    await page.setViewport({width: 412, height: 915});
    await start(page, `${address}?skip-splash`);
    await sleep(2000);
    const before = await page.evaluate(() => [Module._nurvelo_frames_run(), Module._nurvelo_frames_drawn(), performance.now()]);
    await sleep(10000);
    const after = await page.evaluate(() => [Module._nurvelo_frames_run(), Module._nurvelo_frames_drawn(), performance.now()]);
    const seconds = (after[2] - before[2]) / 1000;
    rows.push(['Main menu, frames run a second (2 cores)', ((after[0] - before[0]) / seconds).toFixed(1), 'at least 60']);
    rows.push(['Main menu, frames drawn a second (2 cores)', ((after[1] - before[1]) / seconds).toFixed(1),
               'unchanged frames are not drawn']);
    await browser.close();
  }
  server.close();

  const program = ['game.wasm', 'game.js'].map((name) => fs.readFileSync(path.join(site, name)));
  const raw = program.reduce((sum, bytes) => sum + bytes.length, 0);
  const packed = program.reduce((sum, bytes) => sum + zlib.gzipSync(bytes, {level: 9}).length, 0);
  const mb = (bytes) => `${(bytes / 1048576).toFixed(2)} MB`;
  rows.push(['game.wasm + game.js', mb(raw), 'at most 8 MB']);
  rows.push(['game.wasm + game.js, gzipped', mb(packed), 'at most 3 MB']);
  rows.push(['Fetched by a first visit for the main menu', mb(fetched), 'at most 5 MB']);

  const cpu = (() => {
    try {
      return execFileSync('sh', ['-c', "grep -m1 'model name' /proc/cpuinfo | cut -d: -f2"]).toString().trim();
    } catch {
      return 'unknown processor';
    }
  })();
  console.log(`Chromium headless, ${cpu}, medians of ${ROUNDS} rounds\n`);
  console.log('| Measure | Value | Aim |\n|---|---|---|');
  for (const [what, value, aim] of rows) console.log(`| ${what} | ${value} | ${aim} |`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
