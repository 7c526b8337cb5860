// The page around the game's wasm build: load screen, the store's folder on IndexedDB, sound
// held until the first gesture, paused frames and sound while hidden, no browser gestures, the
// service worker for offline starts, and window.dabbleWeb, the hook that tests and tools read.
//
// A run is set up before dabble.js starts, by the query string (?arg=--seed&arg=7) or, for
// tests, by window.dabbleWebSetup = {args: [...], files: {"/path": "text" or {base64}}} set
// before load.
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
  // IDBFS loads the folder once at start. From then on the page writes each change of its files
  // itself, at the end of the frame that made it, in one transaction committed at once (in the
  // records IDBFS reads back), so a tab closed right after a win keeps it; hiding and leaving
  // the page write whatever is unsaved. IDBFS's own sync would first read the whole database
  // back, too slow for a page that is closing.
  const saved = new Map();  // path -> "mtime size" of what IndexedDB holds
  let retryAt = 0;
  function storeFiles() {
    const FS = Module.FS;
    const files = [];
    const folders = [storeDir];
    while (folders.length) {
      const folder = folders.pop();
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = `${folder}/${name}`;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) folders.push(path);
        files.push({path, stat, signature: `${stat.mtime.getTime()} ${stat.size}`});
      }
    }
    return files;
  }
  // Writes what changed since the last write (everything when `all`); a promise of the commit,
  // or null when there was nothing to write.
  function saveStore(all) {
    const db = hook.started && Module.IDBFS.dbs[storeDir];
    if (!db || (!all && performance.now() < retryAt)) return null;
    const FS = Module.FS;
    const files = storeFiles();
    const present = new Set(files.map((f) => f.path));
    const changed = files.filter((f) => all || saved.get(f.path) !== f.signature);
    const gone = [...saved.keys()].filter((path) => !present.has(path));
    if (!changed.length && !gone.length) return null;
    const transaction = db.transaction(['FILE_DATA'], 'readwrite');
    const records = transaction.objectStore('FILE_DATA');
    for (const {path, stat, signature} of changed) {
      const record = {timestamp: stat.mtime, mode: stat.mode};
      if (FS.isFile(stat.mode)) record.contents = FS.readFile(path);
      records.put(record, path);
      saved.set(path, signature);
    }
    for (const path of gone) {
      records.delete(path);
      saved.delete(path);
    }
    ++hook.storeWrites;
    const done = new Promise((resolve, reject) => {
      transaction.oncomplete = () => {
        ++hook.storeSaves;
        resolve();
      };
      transaction.onabort = transaction.onerror = () => reject(transaction.error);
    }).catch((error) => {
      // Written again on a later frame (not every frame while the disk refuses).
      for (const {path} of changed) saved.delete(path);
      retryAt = performance.now() + 1000;
      console.error('dabble: saving the progress failed', error);
    });
    if (transaction.commit) transaction.commit();
    return done;
  }
  function mountStore() {
    const FS = Module.FS;
    FS.mkdirTree(storeDir);
    FS.mount(Module.IDBFS, {}, storeDir);
    Module.addRunDependency('store');
    FS.syncfs(true, (error) => {
      if (error) console.error('dabble: cannot read the saved progress', error);
      for (const {path, signature} of storeFiles()) saved.set(path, signature);
      Module.removeRunDependency('store');
    });
  }
  window.addEventListener('pagehide', () => saveStore(true));

  // ---- hidden: no frames, no sound ----------------------------------------------------------
  // Frames stop and sound is held while the tab is hidden; both come back when it is shown
  // (sound only where it was playing).
  const heldAudio = new Set();
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      saveStore(true);
      if (hook.frames > 0 && !hook.paused) {
        Module.pauseMainLoop();
        hook.paused = true;
      }
      for (const context of audioContexts) {
        if (context.state !== 'running') continue;
        heldAudio.add(context);
        context.suspend();
      }
    } else {
      if (hook.paused) {
        Module.resumeMainLoop();
        hook.paused = false;
      }
      for (const context of heldAudio) context.resume();
      heldAudio.clear();
    }
  });

  // ---- an app, not a document ----------------------------------------------------------------
  // No long-press menu, text selection, double-tap or pinch zoom, scroll or pull-to-refresh
  // takes a touch from the game (the style sheet says the same for browsers that read it).
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), {passive: false});
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});

  // ---- offline: the service worker keeps this build --------------------------------------------
  const offline = 'serviceWorker' in navigator && window.isSecureContext ?
    navigator.serviceWorker.register('service_worker.js')
        .then(() => navigator.serviceWorker.ready)
        .catch((error) => {
          console.warn('dabble: the game will not start offline', error);
          return null;
        }) :
    Promise.resolve(null);

  // ---- late files: the levels past the first few come after the first frame --------------------
  // The first download holds the first levels; /content/late_files.txt lists the rest, which the
  // game waits for behind its level-load cover. Those the service worker kept from an earlier
  // visit are written before the game starts (in the list's order, up to the first it lacks: a
  // model's images come before it, and it is read with them); the others are fetched in that
  // order (play order) once the first frame is up and the worker controls the page, so that it
  // keeps them for offline starts. Each file is written beside its place and renamed into it, so
  // the game never sees half a file.
  const lateList = '/content/late_files.txt';
  let lateFetching = null;
  function lateFiles() {
    const FS = Module.FS;
    if (!FS.analyzePath(lateList).exists) return [];
    return FS.readFile(lateList, {encoding: 'utf8'}).split('\n').filter(Boolean)
        .map((line) => line.split(' ')[0]);
  }
  function placeLateFile(name, bytes) {
    const FS = Module.FS;
    const path = `/content/${name}`;
    FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
    FS.writeFile(`${path}.part`, bytes);
    FS.rename(`${path}.part`, path);
    ++hook.late.here;
  }
  async function placeCachedLateFiles() {
    const names = lateFiles();
    hook.late.total = names.length;
    if (!('caches' in window)) return;
    for (const name of names) {
      const hit = await caches.match(`content/${name}`);
      if (!hit) return;
      placeLateFile(name, new Uint8Array(await hit.arrayBuffer()));
    }
  }
  // Resolves once this build's service worker controls the page (at once where there is none;
  // after a while without it: the files then come without being kept).
  async function controlled() {
    const registration = await offline;
    if (!registration) return;
    await new Promise((resolve) => {
      navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
      if (navigator.serviceWorker.controller) resolve();
      setTimeout(resolve, 20000);
    });
  }
  function fetchLateFiles() {
    const FS = Module.FS;
    lateFetching = (async () => {
      await controlled();
      for (const name of lateFiles()) {
        if (FS.analyzePath(`/content/${name}`).exists) continue;
        for (let attempt = 0; ; ++attempt) {
          try {
            const response = await fetch(`content/${name}`);
            if (!response.ok) throw new Error(`${response.status}`);
            placeLateFile(name, new Uint8Array(await response.arrayBuffer()));
            break;
          } catch (error) {
            // Offline or a dropped connection: tried again, more slowly each time.
            console.warn(`dabble: fetching ${name} failed (${error}); trying again`);
            await new Promise((resolve) => setTimeout(resolve, Math.min(30000, 1000 << attempt)));
          }
        }
      }
    })();
    return lateFetching;
  }

  // ---- the hook ---------------------------------------------------------------------------------
  const hook = {
    started: false,
    paused: false,        // hidden: no frames run
    storeWrites: 0,       // transactions that wrote the store's folder to IndexedDB
    storeSaves: 0,        // of which IndexedDB has committed
    download: {done: 0, total: 0},  // bytes of the data file, as the load screen showed them
    late: {here: 0, total: 0},      // late files written into the game's content folder
    frames: 0,
    firstFrameMs: null,   // since the page's navigation started
    frameMs: [],          // time spent in each frame's callback (the last 2000)
    intervalMs: [],       // time from the end of one frame to the end of the next (the last 2000)
    log: [],
    audioStates: () => audioContexts.map((c) => c.state),
    // Puts sound back on hold, as the browser does on a page nobody has touched yet.
    holdAudio: () => Promise.all(audioContexts.map((c) => c.suspend())),
    // Writes the whole store folder to IndexedDB now.
    persist: () => saveStore(true) || Promise.resolve(),
    // Resolves once this build, its late files too, is cached for offline starts (false where
    // it cannot be).
    offlineReady: () => offline.then(async (registration) => {
      while (!lateFetching) await new Promise((resolve) => setTimeout(resolve, 50));
      await lateFetching;
      return Boolean(registration?.active);
    }),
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
      for (const [path, data] of Object.entries(setup.files || {})) {
        Module.FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
        Module.FS.writeFile(path, typeof data === 'string' ? data :
          Uint8Array.from(atob(data.base64), (c) => c.charCodeAt(0)));
      }
      fill.style.width = '100%';
      statusLine.textContent = 'Starting…';
      placeCachedLateFiles().catch((error) => console.warn('dabble: no cached late files', error))
          .then(() => {
            hook.started = true;
            Module.callMain(args);
          });
    },
    preMainLoop() {
      frameStart = performance.now();
    },
    postMainLoop() {
      saveStore(false);
      const now = performance.now();
      keepLast(hook.frameMs, now - frameStart);
      if (frameEnd) keepLast(hook.intervalMs, now - frameEnd);
      frameEnd = now;
      if (++hook.frames === 1) {
        hook.firstFrameMs = now;
        loader.classList.add('done');
        fetchLateFiles();
      }
    },
    onAbort(what) {
      statusLine.textContent = `The game stopped: ${what}`;
      loader.classList.remove('done');
    },
  };
})();
