// The web build in headless Chromium (SwiftShader's WebGL 2), driven over the DevTools protocol
// with real touch events, checked against the native build through the run report.
// scripts/web-test runs it; it needs build/web (scripts/web) and these variables:
//   DABBLE_WEB_DIR     the built page (build/web)
//   DABBLE_NATIVE      the native dabble executable, for the same input run natively
//   DABBLE_CONTENT     the content folder the page was built with
//   DABBLE_WEB_NODE    the folder whose node_modules holds puppeteer-core
//   DABBLE_WEB_OUT     where screenshots, reports and figures go
//   DABBLE_WEB_QUICK   set: CI's run, which leaves out what another test covers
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
// (path, bytes) -> bytes served instead: a test stands in a new build with it.
let serverOverride = null;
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
      res.end(serverOverride ? serverOverride(name, data) : data);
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
// Pages opened in a context the caller gives share its storage (and it closes it).
async function openPage(setup, scale = 1, shared = null) {
  const context = shared || await browser.createBrowserContext();
  const page = await context.newPage();
  if (!shared) page.once('close', () => context.close().catch(() => {}));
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

// Runs the native build headless on a fresh store (or a copy of the store file given); its run
// report. It draws nothing: the canvases are painted on the CPU, to the same bytes with either
// render device, and a run costs a second instead of a minute of the software GL.
function runNative(args, store = null, seed = kSeed) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dabble-web-native-'));
  try {
    const reportFile = path.join(dir, 'report.json');
    const storeFile = path.join(dir, 'store.db');
    if (store) fs.writeFileSync(storeFile, store);
    execFileSync(nativeDabble, ['--headless', '--render', 'null', '--content', content,
      '--store', storeFile, '--fixed-dt', kFixedDt, '--seed', seed,
      '--report', reportFile, ...args(dir)], {stdio: ['ignore', 'ignore', 'pipe']});
    return {report: JSON.parse(fs.readFileSync(reportFile, 'utf8')),
      store: fs.readFileSync(storeFile)};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}
const nativeReport = (args, store, seed) => runNative(args, store, seed).report;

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
  const native = nativeReport((dir) => {
    fs.writeFileSync(path.join(dir, 'play.txt'), script);
    return ['--input', path.join(dir, 'play.txt'), '--frames', String(kFrames)];
  });
  assert.ok(web.canvases.some((c) => c.changedSinceInit > 0), 'the script painted nothing');
  assert.deepEqual(checksums(web), checksums(native));
  assert.deepEqual(web.ui, native.ui);
  assert.deepEqual(web.level, native.level);
});

// The sections of the run report a bot's run must give alike in the browser and natively.
const kBotSections = ['store', 'canvases', 'levels', 'uiStates', 'balance', 'labels', 'level',
  'ui'];

// Runs the bot in a page until it has played as many frames as the native run did.
async function botInPage(setup, native, context = null) {
  const page = await openPage(setup, 1, context);
  await waitFor(page, 'the bot to finish', (n) => window.dabbleWeb?.report()?.frames === n,
    native.frames, 900000);  // SwiftShader on two busy cores plays a few frames a second
  await new Promise((resolve) => setTimeout(resolve, 500));  // no frame after the bot's last
  const web = await report(page);
  await page.close();
  assert.equal(web.frames, native.frames, 'the bot ended its run at another frame');
  for (const section of kBotSections) {
    assert.deepEqual(web[section], native[section], `the "${section}" sections differ`);
  }
  return web;
}

// CI's run (DABBLE_WEB_QUICK) leaves this one out: the bot's run from a level drawn at random
// into the next one compares the same sections across a prefetched level load.
test('the player bot plays the first two levels in the browser as it does natively',
  {skip: process.env.DABBLE_WEB_QUICK ? 'left to the full run (scripts/web-test)' : false},
  async () => {
    const args = ['--autoplay', '--autoplay-levels', '2'];
    const native = nativeReport(() => args);
    await botInPage({args: ['--fixed-dt', kFixedDt, '--seed', kSeed, ...args]}, native);
  });

// The store's file in the page (the default store path under Emscripten's home folder).
const kStoreDir = '/home/web_user/.local/share/dabble';

// The number of level templates of the content's level manager (the first list named "levels").
function levelCount() {
  const find = (node) => {
    if (Array.isArray(node)) {
      for (const item of node) {
        const found = find(item);
        if (found) return found;
      }
    } else if (node && typeof node === 'object') {
      if (Array.isArray(node.levels)) return node.levels;
      for (const value of Object.values(node)) {
        const found = find(value);
        if (found) return found;
      }
    }
    return null;
  };
  return find(JSON.parse(fs.readFileSync(path.join(content, 'scene.json'), 'utf8'))).length;
}

test('the bot plays a level drawn at random and moves on to the next one drawn, whose ' +
  'character was prepared ahead, as natively', async () => {
  // A store with every level completed, made natively: from then on each level is drawn at
  // random, and the first frame of each prepares the character of the level drawn to come next;
  // its Next loads that level. The draws come from the seeded random source, so of a few seeds
  // the one whose first level is over soonest natively keeps the page's run short (SwiftShader
  // plays a few frames a second); the draws, the prefetch and the load are the same at any.
  const count = levelCount();
  const {store} = runNative(() => ['--autoplay', '--autoplay-levels', String(count)]);
  const args = ['--autoplay', '--autoplay-levels', '1'];
  let seed = null;
  let native = null;
  for (let s = 1; s <= 8; ++s) {
    const report = nativeReport(() => args, store, String(s));
    if (!native || report.frames < native.frames) [seed, native] = [String(s), report];
  }
  assert.deepEqual(native.levels.map((l) => [l.number, l.outcome]), [[count + 1, 'win']]);
  assert.equal(native.level.number, count + 2);
  // A returning player: a visit before kept the build with its late levels' files, so the
  // stored level is there at the first frame, as natively. The visit's own store goes.
  const context = await browser.createBrowserContext();
  const visit = await openPage(null, 1, context);
  await waitFor(visit, 'the build cached', () => window.dabbleWeb?.offlineReady());
  const session = await visit.createCDPSession();
  await session.send('Storage.clearDataForOrigin', {origin, storageTypes: 'indexeddb'});
  await visit.close();
  await botInPage({args: ['--fixed-dt', kFixedDt, '--seed', seed, ...args],
    files: {[`${kStoreDir}/store.db`]: {base64: store.toString('base64')}}}, native, context);
  await context.close();
});

// Fingers on the page's touch screen through the DevTools protocol: each event lists every
// finger down, so two can be held at once.
class Fingers {
  static async on(page) {
    const fingers = new Fingers();
    fingers.session = await page.createCDPSession();
    fingers.down = new Map();
    return fingers;
  }
  async send(type) {
    await this.session.send('Input.dispatchTouchEvent', {type,
      touchPoints: [...this.down.entries()].map(([id, [x, y]]) => ({x, y, id}))});
  }
  // Positions in the pointer script's pixels (from the bottom-left).
  start(id, at) {
    this.down.set(id, css(at));
    return this.send('touchStart');
  }
  move(id, at) {
    this.down.set(id, css(at));
    return this.send('touchMove');
  }
  end(id) {
    this.down.delete(id);
    return this.send('touchEnd');
  }
}

// Taps at `at` with finger 1, a few frames long.
async function tap(page, fingers, at) {
  await fingers.start(1, at);
  await waitFrames(page, 4);
  await fingers.end(1);
  await waitFrames(page, 4);
}

// Plays level 1 by touch from the start panel to the win panel: play, then for each of its
// painting steps the middle brush of the tray and a finger held on the character (wandering a
// little) while the brush follows its path, until the tray comes back for the next step or the
// step waits for finish. With `secondFinger`, another finger lands on the character during the
// first stroke, drags and lifts while the first one holds. What it saw, for the checks: the
// frame times are the first stroke's.
async function playLevel1(page, {secondFinger = false} = {}) {
  const fingers = await Fingers.on(page);
  const state = async () => (await report(page)).ui.state;
  await tap(page, fingers, [270, 180]);  // play
  await waitForState(page, 'Select');
  const audioAfter = await page.evaluate(() => window.dabbleWeb.audioStates());
  // The state once the level has moved on from Process, or Process if it still holds after
  // `count` frames (the step waits for finish).
  const afterProcess = async (count) => {
    for (let i = 0; i < count / 10 && (await state()) === 'Process'; ++i) await waitFrames(page, 10);
    return state();
  };
  let timing = null;
  let painted = false;
  for (let stroke = 0; (await state()) === 'Select'; ++stroke) {
    await waitFrames(page, 150);
    await tap(page, fingers, [270, 103]);  // the middle brush of the tray
    await waitForState(page, 'Process');
    await waitFrames(page, 90);

    await fingers.start(1, [270, 420]);
    const held = await frames(page);
    for (let i = 1; i <= 80 && (await state()) === 'Process'; ++i) {
      await waitFrames(page, 10);
      await fingers.move(1, [270 + 12 * Math.sin(i / 3), 420 + 2 * Math.min(i, 24)]);
      if (!secondFinger || stroke > 0) continue;
      if (i === 6) await fingers.start(2, [160, 560]);
      if (i > 6 && i < 14) await fingers.move(2, [160 + 15 * (i - 6), 560 - 10 * (i - 6)]);
      if (i === 14) await fingers.end(2);
    }
    if (!timing) {
      const holdFrames = (await frames(page)) - held;
      timing = await page.evaluate((n) => ({
        frameMs: window.dabbleWeb.frameMs.slice(-n),
        intervalMs: window.dabbleWeb.intervalMs.slice(-n),
      }), holdFrames);
    }
    await fingers.end(1);
    painted ||= (await report(page)).canvases.some((c) => c.changedSinceInit > 0);
    if ((await afterProcess(300)) === 'Process') {
      await tap(page, fingers, [475, 885]);  // finish
      await afterProcess(300);
    }
  }
  await waitForState(page, 'Win');
  await waitFrames(page, 60);
  return {fingers, audioAfter, ...timing, painted};
}

// The touches the page received, replayed natively (without the lines `drop` rejects): the
// native run's report at the same frame.
async function replayNatively(page, drop = () => false) {
  const {web, log} = await page.evaluate(() => ({web: window.dabbleWeb.report(),
    log: window.dabbleWeb.pointerLog()}));
  const kept = log.split('\n').filter((line) => line && !drop(line.split(' '))).join('\n');
  const native = nativeReport((dir) => {
    fs.writeFileSync(path.join(dir, 'touch.txt'), kept + '\n');
    return ['--input', path.join(dir, 'touch.txt'), '--frames', String(web.frames)];
  });
  return {web, native, log};
}

test('level 1 plays by touch from Start through Select and Process to Win; ' +
  'the store and the gallery survive a reload',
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

    const {fingers, audioAfter, frameMs, intervalMs, painted} = await playLevel1(page);
    assert.ok(painted, 'the held finger painted nothing');
    await page.screenshot({path: path.join(outDir, 'painted-level.png')});

    // The events the page delivered, replayed natively, paint the same bytes.
    const {web, native, log} = await replayNatively(page);
    fs.writeFileSync(path.join(outDir, 'touch-input.txt'), log);
    assert.deepEqual(checksums(web), checksums(native));
    assert.equal(native.ui.state, 'Win');

    // Next, then the stored progress outlives the page.
    await tap(page, fingers, [270, 80]);
    await waitForState(page, 'Start');
    await waitFrames(page, 10);
    const stored = (await report(page)).store;
    assert.ok(Object.keys(stored).length > 0, 'nothing was stored');
    await page.reload();
    await waitForState(page, 'Start');
    const reloaded = await report(page);
    assert.deepEqual(reloaded.store, stored);
    assert.equal(reloaded.level.number, 2);
    // The gallery folder beside the store came back too: the win's picture is in the gallery.
    await waitFrames(page, 30);
    await tap(page, await Fingers.on(page), [105, 898]);  // Gallery, top left
    await waitFor(page, 'the gallery opened with the picture of the win',
      () => window.dabbleWeb.log.some((line) => line.includes('gallery: opened with 1 painting')));
    await waitFrames(page, 30);  // the panel's fade
    await page.screenshot({path: path.join(outDir, 'gallery-after-reload.png')});
    assert.deepEqual(page.problems, []);

    const firstFrameMs = await page.evaluate(() => window.dabbleWeb.firstFrameMs);
    await page.close();
    fs.writeFileSync(path.join(outDir, 'browser-figures.json'), JSON.stringify({
      audioBefore, audioAfter, firstFrameMs, frameMs, intervalMs,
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

// The build's version, as the service worker names its cache.
const buildVersion = () => /const kVersion = '([^']+)'/.exec(
  fs.readFileSync(path.join(webDir, 'service_worker.js'), 'utf8'))[1];

test('after one visit the game plays offline: level 1 by touch to Win, where a second finger ' +
  'mid-stroke changes no pixel; a level completed just before the tab is killed is kept; the ' +
  'next build replaces the cached one', async () => {
  // The browser's own profile, not a private context: only there would it install a page. No
  // other test uses it.
  const context = browser.defaultBrowserContext();
  const setup = {args: ['--fixed-dt', kFixedDt, '--seed', kSeed]};
  try {
    const page = await openPage(setup, 1, context);
    await waitForState(page, 'Start');
    assert.equal(await page.evaluate(() => window.dabbleWeb.offlineReady()), true);
    const session = await page.createCDPSession();
    const {installabilityErrors: errors} = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(errors, [], 'the browser would not install the page');
    const version = buildVersion();
    const cached = (on) => on.evaluate(async () => {
      const names = await caches.keys();
      return Promise.all(names.map(async (name) => [name,
        (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort()]));
    });
    // The first download and the late levels' files, fetched after the first frame.
    const late = fs.readdirSync(path.join(webDir, 'content'), {recursive: true})
      .filter((f) => fs.statSync(path.join(webDir, 'content', f)).isFile())
      .map((f) => `/content/${f}`);
    assert.deepEqual(await cached(page), [[`dabble-${version}`, ['/', '/dabble.data',
      '/dabble.js', '/dabble.wasm', '/dabble_page.js', '/icons/icon-192.png',
      '/icons/icon-512.png', '/index.html', '/manifest.webmanifest', ...late].sort()]]);

    await page.setOfflineMode(true);
    await page.reload();
    await waitForState(page, 'Start');
    const {fingers, painted} = await playLevel1(page, {secondFinger: true});
    assert.ok(painted, 'nothing was painted offline');
    // The pointers that went down, in order: the first finger's, then the second's.
    const log = await page.evaluate(() => window.dabbleWeb.pointerLog());
    const pointers = [...new Set(log.split('\n').map((line) => line.split(' '))
      .filter((field) => field[1] === 'down').map((field) => field[4]))];
    assert.equal(pointers.length, 2, `pointers that went down: ${pointers}`);
    // The first finger's events alone, replayed natively, paint what the page painted.
    const {web, native} = await replayNatively(page, (field) => field[4] !== pointers[0]);
    assert.deepEqual(checksums(web), checksums(native));
    assert.equal(native.ui.state, 'Win');
    assert.deepEqual(page.problems, []);

    // Next stores the completed level; the page saves it in the frame that wrote it. Paused at
    // that frame (no later frame could save it on the way), the tab is killed as soon as
    // IndexedDB has committed that save, as a phone's system kills a tab in the background: no
    // pagehide, no unload.
    // (Other writes, as the coins' count, may come first: the frame that matters is the one
    // whose store holds the level.)
    await fingers.start(1, [270, 80]);
    await waitFrames(page, 4);
    await fingers.end(1);
    await page.waitForFunction(() => {
      if (window.dabbleWeb.report().store.CurrentLevelCount !== 1) return false;
      Module.pauseMainLoop();
      return true;
    }, {polling: 'raf'});
    const wroteAt = Date.now();
    await page.waitForFunction(
      () => window.dabbleWeb.storeSaves === window.dabbleWeb.storeWrites, {polling: 5});
    const crashed = new Promise((resolve) => page.once('error', resolve));
    fingers.session.send('Page.crash').catch(() => {});  // a crashed page answers nothing
    await crashed;
    const killedAfterMs = Date.now() - wroteAt;
    await page.close().catch(() => {});

    const again = await openPage(setup, 1, context);
    await waitForState(again, 'Start');
    const reopened = await report(again);
    assert.equal(reopened.store.CurrentLevelCount, 1, `killed ${killedAfterMs} ms after the write`);
    assert.equal(reopened.level.number, 2);
    assert.deepEqual(again.problems, []);

    // A new build on the server: the visit after it fetched it runs it, and the old cache is
    // gone.
    const next = `${version}x`;
    serverOverride = (name, data) => (name === '/service_worker.js' ?
      Buffer.from(data.toString().replace(version, next)) : data);
    await again.reload();
    await waitFor(again, 'the new build to be cached', async (name) =>
      JSON.stringify(await caches.keys()) === JSON.stringify([name]), `dabble-${next}`);
    await again.close();
  } finally {
    serverOverride = null;
  }
});

// Makes the page hidden or shown, as a switch of tabs or the phone's home button does.
const setVisibility = (page, state) => page.evaluate((s) => {
  Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => s});
  Object.defineProperty(document, 'hidden', {configurable: true, get: () => s === 'hidden'});
  document.dispatchEvent(new Event('visibilitychange'));
}, state);

test('a hidden page runs no frames and holds its sound; shown again, both come back', async () => {
  const page = await openPage(null);
  await waitForState(page, 'Start');
  const fingers = await Fingers.on(page);
  await tap(page, fingers, [270, 180]);  // play: the first touch starts the sound
  await waitForState(page, 'Select');
  const audio = () => page.evaluate(() => window.dabbleWeb.audioStates());
  assert.ok((await audio()).every((s) => s === 'running'));

  await setVisibility(page, 'hidden');
  const hiddenAt = await frames(page);
  await new Promise((resolve) => setTimeout(resolve, 600));
  assert.equal(await frames(page), hiddenAt, 'frames ran while hidden');
  assert.ok((await audio()).every((s) => s === 'suspended'), `sound while hidden: ${await audio()}`);

  await setVisibility(page, 'visible');
  await waitFrames(page, 10);
  await waitFor(page, 'the sound to come back',
    () => window.dabbleWeb.audioStates().every((s) => s === 'running'));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the page is an app: pinch, swipe, long press and selection do nothing to it', async () => {
  const page = await openPage(null);
  await waitForState(page, 'Start');
  await page.evaluate(() => { window.stillThisPage = true; });
  const session = await page.createCDPSession();
  // Pinch open and a long swipe down from the top (a pull-to-refresh), on the start panel's
  // empty upper part.
  await session.send('Input.synthesizePinchGesture',
    {x: 270, y: 300, scaleFactor: 2.5, gestureSourceType: 'touch'});
  await session.send('Input.synthesizeScrollGesture',
    {x: 270, y: 120, yDistance: 500, gestureSourceType: 'touch', speed: 2000});
  await waitFrames(page, 10);
  const after = await page.evaluate(() => {
    const prevented = (type, Kind) => {
      const event = new Kind(type, {bubbles: true, cancelable: true});
      document.getElementById('canvas').dispatchEvent(event);
      return event.defaultPrevented;
    };
    return {
      scale: window.visualViewport.scale, scrollY: window.scrollY,
      stillThisPage: window.stillThisPage === true,
      contextMenu: prevented('contextmenu', MouseEvent), selection: prevented('selectstart', Event),
      selectable: getComputedStyle(document.body).userSelect,
    };
  });
  assert.deepEqual(after, {scale: 1, scrollY: 0, stillThisPage: true, contextMenu: true,
    selection: true, selectable: 'none'});
  assert.equal((await report(page)).ui.state, 'Start');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The first download: what the page fetches before its first frame (scripts/web lists it in
// first_download.txt; the late levels' files come after).
test('the whole first download is at most 4 MB with brotli', () => {
  const sizes = downloadSizes();
  const total = Object.values(sizes).reduce((sum, size) => sum + size.brotli, 0);
  assert.ok(total <= 4 * 1024 * 1024, `${total} bytes: ${JSON.stringify(sizes)}`);
});

// What a player downloads, as served with gzip and brotli (figures.py measures it for the note).
let measuredSizes = null;
function downloadSizes() {
  if (measuredSizes) return measuredSizes;
  const sizes = {};
  const first = fs.readFileSync(path.join(webDir, 'first_download.txt'), 'utf8').split(/\s+/);
  for (const name of first.filter(Boolean)) {
    const data = fs.readFileSync(path.join(webDir, name));
    sizes[name] = {raw: data.length, gzip: zlib.gzipSync(data, {level: 9}).length,
      brotli: zlib.brotliCompressSync(data).length};
  }
  measuredSizes = sizes;
  return sizes;
}
