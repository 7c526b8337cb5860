// The web build in headless Chromium (SwiftShader's WebGL 2), driven over the DevTools protocol
// with real touch events, checked against the native build through the run report.
// scripts/web-test runs it; it needs build/web (scripts/web) and these variables:
//   DABBLE_WEB_DIR     the built page (build/web)
//   DABBLE_NATIVE      the native dabble executable, for the same input run natively
//   DABBLE_CONTENT     the content folder the page was built with
//   DABBLE_WEB_NODE    the folder whose node_modules holds puppeteer-core
//   DABBLE_WEB_OUT     where screenshots, reports and figures go
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (run scripts/web-test)`);
  return value;
};
const webDir = env('DABBLE_WEB_DIR');
const nativeDabble = env('DABBLE_NATIVE');
const content = env('DABBLE_CONTENT');
const outDir = env('DABBLE_WEB_OUT');
const puppeteer = createRequire(path.join(env('DABBLE_WEB_NODE'), 'package.json'))(
  'puppeteer-core');
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');

// The screen both runs use: the native headless surface is 540 x 960 pixels.
const kWidth = 540;
const kHeight = 960;
const kFixedDt = '0.016666666666666666';
const kSeed = '7';
const kLevelScript = path.join(repo, 'tests', 'e2e', 'play_level1.txt');

// ---- a static server for build/web on 127.0.0.1 -------------------------------------------------
const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
let server;
let origin;
let browser;
let profileDir;

before(async () => {
  server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(webDir, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(webDir)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        res.writeHead(404).end();
        return;
      }
      const type = kTypes[path.extname(file)] || 'application/octet-stream';
      res.writeHead(200, {'Content-Type': type});
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'dabble-web-profile-'));
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profileDir,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--autoplay-policy=user-gesture-required', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding'],
  });
  fs.mkdirSync(outDir, {recursive: true});
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profileDir) fs.rmSync(profileDir, {recursive: true, force: true});
});

// A phone-shaped page in a browser context of its own (its own IndexedDB, so each test starts
// on a fresh store): touch, no mouse, 540 x 960 CSS pixels at the given pixel ratio.
async function openPage(setup, scale = 1) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once('close', () => context.close().catch(() => {}));
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });
  await page.setViewport({width: kWidth, height: kHeight, deviceScaleFactor: scale,
    hasTouch: true, isMobile: true});
  if (setup) {
    await page.evaluateOnNewDocument((s) => { window.dabbleWebSetup = s; }, setup);
  }
  await page.goto(origin + '/');
  page.problems = problems;
  return page;
}

const report = (page) => page.evaluate(() => window.dabbleWeb.report());
const frames = (page) => page.evaluate(() => window.dabbleWeb.frames);

// Polls `fn(arg)` in the page from here until it is true; the page may still be loading.
async function waitFor(page, what, fn, arg, timeout = 180000) {
  const deadline = Date.now() + timeout;
  let failure = null;
  for (;;) {
    try {
      if (await page.evaluate(fn, arg)) return;
      failure = null;
    } catch (e) {
      failure = e;  // the page is between documents, or its runtime is not up yet
    }
    if (Date.now() > deadline) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const last = await page.evaluate(() => {
    const hook = window.dabbleWeb;
    return hook ? {frames: hook.frames, log: hook.log.slice(-10), ui: hook.report()?.ui} : null;
  }).catch((e) => e.message);
  throw new Error(`timed out waiting for ${what}${failure ? ` (${failure.message})` : ''}; ` +
    `page: ${JSON.stringify(last)}`);
}
const waitForState = (page, state) => waitFor(page, `the UI state ${state}`,
  (s) => window.dabbleWeb?.report()?.ui?.state === s, state);
// Waits until `count` more frames have run.
async function waitFrames(page, count) {
  const target = (await frames(page)) + count;
  await waitFor(page, `frame ${target}`, (t) => window.dabbleWeb.frames >= t, target);
}

// Pixels from the bottom-left (the pointer script's space) to CSS pixels from the top-left.
const css = ([x, y]) => [x, kHeight - y];

// Runs the native build headless on a fresh store; its run report.
function runNative(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dabble-web-native-'));
  try {
    const reportFile = path.join(dir, 'report.json');
    execFileSync(nativeDabble, ['--headless', '--content', content, '--store',
      path.join(dir, 'store.db'), '--fixed-dt', kFixedDt, '--seed', kSeed,
      '--report', reportFile, ...args(dir)], {stdio: ['ignore', 'ignore', 'pipe']});
    return JSON.parse(fs.readFileSync(reportFile, 'utf8'));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

const checksums = (r) => r.canvases.map((c) => `${c.object} ${c.checksum}`);

test('the pointer script paints the same canvas bytes in the browser as natively', async () => {
  const script = fs.readFileSync(kLevelScript, 'utf8');
  const kFrames = 600;  // past the held stroke of level 1
  const page = await openPage({args: ['--fixed-dt', kFixedDt, '--seed', kSeed,
    '--input', '/input/play.txt', '--frames', String(kFrames)],
  files: {'/input/play.txt': script}});
  await waitFor(page, 'the scripted run to end', (n) => window.dabbleWeb?.report()?.frames === n,
    kFrames);
  const web = await report(page);
  await page.close();
  const native = runNative((dir) => {
    fs.writeFileSync(path.join(dir, 'play.txt'), script);
    return ['--input', path.join(dir, 'play.txt'), '--frames', String(kFrames)];
  });
  assert.ok(web.canvases.some((c) => c.changedSinceInit > 0), 'the script painted nothing');
  assert.deepEqual(checksums(web), checksums(native));
  assert.deepEqual(web.ui, native.ui);
  assert.deepEqual(web.level, native.level);
});

test('the player bot plays the first two levels in the browser as it does natively', async () => {
  const args = ['--autoplay', '--autoplay-levels', '2'];
  const native = runNative(() => args);
  const page = await openPage({args: ['--fixed-dt', kFixedDt, '--seed', kSeed, ...args]});
  await waitFor(page, 'the bot to finish', (n) => window.dabbleWeb?.report()?.frames === n,
    native.frames, 300000);
  await new Promise((resolve) => setTimeout(resolve, 500));  // no frame after the bot's last
  const web = await report(page);
  await page.close();
  assert.equal(web.frames, native.frames, 'the bot ended its run at another frame');
  for (const section of ['store', 'canvases', 'levels', 'uiStates', 'balance', 'labels', 'level',
    'ui']) {
    assert.deepEqual(web[section], native[section], `the "${section}" sections differ`);
  }
});

test('level 1 plays by touch from Start through Select and Process to Win; ' +
  'the store survives a reload',
  async () => {
    const page = await openPage({args: ['--fixed-dt', kFixedDt, '--seed', kSeed]});
    await waitForState(page, 'Start');
    await waitFrames(page, 30);
    assert.deepEqual(page.problems, []);
    // The load screen counted the data file to its end and is gone once a frame is drawn.
    const loading = await page.evaluate(() => ({download: window.dabbleWeb.download,
      hidden: document.getElementById('loader').classList.contains('done')}));
    assert.ok(loading.download.total > 0, 'the load screen showed no progress');
    assert.equal(loading.download.done, loading.download.total);
    assert.ok(loading.hidden, 'the load screen stays up');
    await page.screenshot({path: path.join(outDir, 'start-panel.png')});
    // Headless Chromium lets sound start untouched; the page must bring it back from the hold
    // a phone's browser keeps it in until the first gesture.
    await page.evaluate(() => window.dabbleWeb.holdAudio());
    const audioBefore = await page.evaluate(() => window.dabbleWeb.audioStates());
    assert.ok(audioBefore.length > 0 && audioBefore.every((s) => s === 'suspended'),
      `no sound on hold: ${audioBefore}`);

    const tap = async (at) => {
      await page.touchscreen.touchStart(...css(at));
      await waitFrames(page, 4);
      await page.touchscreen.touchEnd();
      await waitFrames(page, 4);
    };
    await tap([270, 180]);  // play
    await waitForState(page, 'Select');
    const audioAfter = await page.evaluate(() => window.dabbleWeb.audioStates());
    await waitFrames(page, 150);
    await tap([270, 103]);  // the middle brush of the tray
    await waitForState(page, 'Process');
    await waitFrames(page, 90);

    // A finger held on the character, wandering a little, while the brush follows its path.
    await page.touchscreen.touchStart(...css([270, 420]));
    const held = await frames(page);
    for (let i = 1; i <= 24; ++i) {
      await waitFrames(page, 10);
      await page.touchscreen.touchMove(...css([270 + 12 * Math.sin(i / 3), 420 + 2 * i]));
    }
    const holdFrames = (await frames(page)) - held;
    const {frameMs, intervalMs} = await page.evaluate((n) => ({
      frameMs: window.dabbleWeb.frameMs.slice(-n),
      intervalMs: window.dabbleWeb.intervalMs.slice(-n),
    }), holdFrames);
    await page.touchscreen.touchEnd();
    await waitFrames(page, 60);
    const painted = await report(page);
    assert.ok(painted.canvases.some((c) => c.changedSinceInit > 0),
      'the held finger painted nothing');
    if ((await report(page)).ui.state !== 'Win') await tap([475, 885]);  // finish, when it waits
    await waitForState(page, 'Win');
    await waitFrames(page, 60);
    await page.screenshot({path: path.join(outDir, 'painted-level.png')});

    // The events the page delivered, replayed natively, paint the same bytes.
    const {web, log} = await page.evaluate(() => ({web: window.dabbleWeb.report(),
      log: window.dabbleWeb.pointerLog()}));
    fs.writeFileSync(path.join(outDir, 'touch-input.txt'), log);
    const native = runNative((dir) => {
      fs.writeFileSync(path.join(dir, 'touch.txt'), log);
      return ['--input', path.join(dir, 'touch.txt'), '--frames', String(web.frames)];
    });
    assert.deepEqual(checksums(web), checksums(native));
    assert.equal(native.ui.state, 'Win');

    // Next, then the stored progress outlives the page.
    await tap([270, 80]);
    await waitForState(page, 'Start');
    await waitFrames(page, 10);
    const stored = (await report(page)).store;
    assert.ok(Object.keys(stored).length > 0, 'nothing was stored');
    await page.evaluate(() => window.dabbleWeb.persist());
    await page.reload();
    await waitForState(page, 'Start');
    const reloaded = await report(page);
    assert.deepEqual(reloaded.store, stored);
    assert.equal(reloaded.level.number, 2);
    assert.deepEqual(page.problems, []);

    const firstFrameMs = await page.evaluate(() => window.dabbleWeb.firstFrameMs);
    await page.close();
    fs.writeFileSync(path.join(outDir, 'browser-figures.json'), JSON.stringify({
      audioBefore, audioAfter, firstFrameMs, frameMs, intervalMs,
      download: downloadSizes(),
    }, null, 2));
    assert.ok(audioAfter.length > 0 && audioAfter.every((s) => s === 'running'),
      `sound is not running after the first touch: ${audioAfter}`);
  });

test('the mouse plays too: a click on play and one on a brush start the painting', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: kWidth, height: kHeight, deviceScaleFactor: 1});
  await page.goto(origin + '/');
  await waitForState(page, 'Start');
  const click = async (at) => {
    await page.mouse.move(...css(at));
    await page.mouse.down();
    await waitFrames(page, 4);
    await page.mouse.up();
    await waitFrames(page, 4);
  };
  await click([270, 180]);
  await waitForState(page, 'Select');
  await waitFrames(page, 150);
  await page.keyboard.press('Escape');  // no key ends the game in a page
  await click([270, 103]);
  await waitForState(page, 'Process');
  await context.close();
});

test('the canvas fills the window at the device pixel ratio and follows a resize', async () => {
  const page = await openPage(null, 2);
  await waitForState(page, 'Start');
  const size = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, c.clientWidth, c.clientHeight];
  });
  assert.deepEqual(await size(), [kWidth * 2, kHeight * 2, kWidth, kHeight]);
  await page.setViewport({width: 400, height: 800, deviceScaleFactor: 2, hasTouch: true,
    isMobile: true});
  await waitFor(page, 'the canvas to follow the window',
    () => document.getElementById('canvas').width === 800);
  assert.deepEqual(await size(), [800, 1600, 400, 800]);
  await waitFrames(page, 5);
  await page.screenshot({path: path.join(outDir, 'resized-400x800-dpr2.png')});
  assert.deepEqual(page.problems, []);
  await page.close();
});

// What a player downloads, as served with gzip and brotli.
function downloadSizes() {
  const sizes = {};
  for (const name of ['dabble.wasm', 'dabble.data', 'dabble.js', 'index.html', 'dabble_page.js']) {
    const data = fs.readFileSync(path.join(webDir, name));
    sizes[name] = {raw: data.length, gzip: zlib.gzipSync(data, {level: 9}).length,
      brotli: zlib.brotliCompressSync(data).length};
  }
  return sizes;
}
