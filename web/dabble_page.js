// The page around the game's wasm build: load screen, the store's folder on IndexedDB, sound
// held until the first gesture, and window.dabbleWeb, the hook that tests and tools read.
//
// A run is set up before dabble.js starts, by the query string (?arg=--seed&arg=7) or, for
// tests, by window.dabbleWebSetup = {args: [...], files: {"/path": "text"}} set before load.
'use strict';

(function () {
  const setup = window.dabbleWebSetup || {};
  const query = new URLSearchParams(location.search);
  const args = ['--content', '/content'].concat(query.getAll('arg'), setup.args || []);
  const storeDir = '/home/web_user/.local/share/dabble';
  const loader = document.getElementById('loader');
  const fill = document.getElementById('fill');
  const statusLine = document.getElementById('status');

  // ---- sound: browsers start audio contexts suspended until a gesture on the page ------------
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = class extends NativeAudioContext {
      constructor(...options) {
        super(...options);
        audioContexts.push(this);
      }
    };
    window.AudioContext = Tracked;
    window.webkitAudioContext = Tracked;
  }
  function resumeAudio() {
    for (const context of audioContexts) if (context.state === 'suspended') context.resume();
  }
  for (const type of ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, resumeAudio, {capture: true, passive: true});
  }

  // ---- the store's folder: IndexedDB through Emscripten's file system --------------------------
  let syncing = null;
  let syncAgain = false;
  function persist() {
    if (!hook.started) return Promise.resolve();
    if (syncing) {
      syncAgain = true;
      return syncing;
    }
    syncing = new Promise((resolve, reject) => {
      Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }).finally(() => {
      syncing = null;
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
    return syncing;
  }
  function mountStore() {
    const FS = Module.FS;
    FS.mkdirTree(storeDir);
    FS.mount(Module.IDBFS, {}, storeDir);
    Module.addRunDependency('store');
    FS.syncfs(true, (error) => {
      if (error) console.error('dabble: cannot read the saved progress', error);
      Module.removeRunDependency('store');
    });
  }
  // The store writes as the game goes; the page copies its folder to IndexedDB every second
  // and when it is hidden or left.
  setInterval(() => persist().catch((e) => console.error('dabble: saving failed', e)), 1000);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', () => persist());

  // ---- the hook ---------------------------------------------------------------------------------
  const hook = {
    started: false,
    download: {done: 0, total: 0},  // bytes of the data file, as the load screen showed them
    frames: 0,
    firstFrameMs: null,   // since the page's navigation started
    frameMs: [],          // time spent in each frame's callback (the last 2000)
    intervalMs: [],       // time from the end of one frame to the end of the next (the last 2000)
    log: [],
    audioStates: () => audioContexts.map((c) => c.state),
    // Puts sound back on hold, as the browser does on a page nobody has touched yet.
    holdAudio: () => Promise.all(audioContexts.map((c) => c.suspend())),
    persist,
    readString(fn) {
      if (!hook.started) return null;
      const pointer = fn();
      if (!pointer) return null;
      const text = Module.UTF8ToString(pointer);
      Module._free(pointer);
      return text;
    },
    report() {
      const text = hook.readString(Module._dabble_web_report);
      return text === null ? null : JSON.parse(text);
    },
    pointerLog: () => hook.readString(Module._dabble_web_pointer_log),
  };
  window.dabbleWeb = hook;

  let frameStart = 0;
  let frameEnd = 0;
  function keepLast(list, value) {
    list.push(value);
    if (list.length > 2000) list.shift();
  }
  function keepLine(text) {
    hook.log.push(text);
    if (hook.log.length > 500) hook.log.shift();
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    noInitialRun: true,
    print: (text) => { keepLine(text); console.log(text); },
    printErr: (text) => { keepLine(text); console.warn(text); },
    setStatus(text) {
      const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (parts) {
        const done = Number(parts[1]);
        const total = Number(parts[2]);
        hook.download = {done, total};
        fill.style.width = `${Math.round((100 * done) / total)}%`;
        statusLine.textContent =
          `Loading ${(done / 1048576).toFixed(1)} of ${(total / 1048576).toFixed(1)} MB`;
      } else if (text) {
        statusLine.textContent = text;
      }
    },
    preRun: [mountStore],
    onRuntimeInitialized() {
      for (const [path, text] of Object.entries(setup.files || {})) {
        Module.FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
        Module.FS.writeFile(path, text);
      }
      fill.style.width = '100%';
      statusLine.textContent = 'Starting…';
      hook.started = true;
      Module.callMain(args);
    },
    preMainLoop() {
      frameStart = performance.now();
    },
    postMainLoop() {
      const now = performance.now();
      keepLast(hook.frameMs, now - frameStart);
      if (frameEnd) keepLast(hook.intervalMs, now - frameEnd);
      frameEnd = now;
      if (++hook.frames === 1) {
        hook.firstFrameMs = now;
        loader.classList.add('done');
      }
    },
    onAbort(what) {
      statusLine.textContent = `The game stopped: ${what}`;
      loader.classList.remove('done');
    },
  };
})();
