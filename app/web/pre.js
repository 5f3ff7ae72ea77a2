// Runs inside the generated loader before the game starts: the page's query as the game's
// command line, the saves on IndexedDB, and sound that waits for the first tap.
(function () {
  // ?autoplay=1&islands=2 -> --autoplay --islands 2; "1" or nothing after a flag's name.
  var flags = { autoplay: 1, verbose: 1, stats: 1 };
  var args = ['--pref-dir', '/prefs', '--width', String(window.innerWidth),
              '--height', String(window.innerHeight)];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (!(flags[key] && (value === '' || value === '1'))) args.push(value);
  });
  Module['arguments'] = args;

  // Commits ask for a sync; one runs at a time and a request made during it runs after it.
  var syncing = false, again = false;
  Module.prefsSynced = true;
  Module.syncPrefs = function () {
    Module.prefsSynced = false;
    if (syncing) { again = true; return; }
    syncing = true;
    setTimeout(function () {
      FS.syncfs(false, function (error) {
        syncing = false;
        if (error) console.error('[error] saves could not be stored in the browser: ' + error);
        if (again) { again = false; Module.syncPrefs(); } else { Module.prefsSynced = true; }
      });
    }, 0);
  };
  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    FS.mkdir('/prefs');
    FS.mount(IDBFS, {}, '/prefs');
    addRunDependency('prefs');
    FS.syncfs(true, function (error) {
      if (error) console.error('[error] saves could not be read from the browser: ' + error);
      removeRunDependency('prefs');
    });
  });

  // Browsers start audio suspended until a gesture: resume every context on the first one.
  var contexts = [];
  var Original = window.AudioContext || window.webkitAudioContext;
  if (Original) {
    var Wrapped = function (options) {
      var context = new Original(options);
      contexts.push(context);
      return context;
    };
    Wrapped.prototype = Original.prototype;
    window.AudioContext = window.webkitAudioContext = Wrapped;
  }
  var resume = function () {
    contexts.forEach(function (c) { if (c.state !== 'running') c.resume(); });
  };
  ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function (name) {
    window.addEventListener(name, resume, { capture: true });
  });

  // Frames for the page and its test: count, time to the first, time of each.
  Module.frames = 0;
  Module.frameMs = [];
  var frameStart = 0;
  Module['preMainLoop'] = function () { frameStart = performance.now(); };
  Module['postMainLoop'] = function () {
    var now = performance.now();
    if (Module.frames === 0) Module.firstFrameMs = now;
    Module.frames++;
    if (Module.frameMs.length < 100000) Module.frameMs.push(now - frameStart);
  };
})();
