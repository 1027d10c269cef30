// The page side of the browser build's platform: the web display
// (platform/display/web: the canvas, the mouse and the keys, the clock, the
// speaker, the sleeps of the program's polls), the store of drive C:
// (platform/files: every change stored in IndexedDB before it returns) and
// the printer's offer of each job's PDF (platform/printer). The page's own
// controls are web/kirv-page.js; it hands in Module.kirvPage for messages.
mergeInto(LibraryManager.library, {
  $KIRV: {
    canvas: null,
    ctx: null,
    frames: 0,
    wake: null,          // ends the program's sleep early (input came)
    absolute: false,     // the pointer's position maps straight to pixels
    locked: false,       // pointer lock: relative motion
    restX: 0, restY: 0,  // fractions of a screen pixel of motion not yet fed
    buttons: 0,          // the page's buttons held, as the program knows them
    lastEscMs: -1e9,
    audio: null, oscillator: null, gain: null, restTimer: null,

    page: function(what, a, b) {
      var p = Module['kirvPage'];
      if (p && p[what]) p[what](a, b);
    },

    // Input arrived: the program's sleep ends after this event's handler.
    nudge: function() {
      var w = KIRV.wake;
      if (w) Promise.resolve().then(w);
    },

    // The canvas's scale: its CSS size over 640 x 480 (a whole number, as
    // the page sets it).
    pixelOf: function(e) {
      var r = KIRV.canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) * 640 / r.width);
      var y = Math.floor((e.clientY - r.top) * 480 / r.height);
      return [Math.max(0, Math.min(639, x)), Math.max(0, Math.min(479, y)),
              e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom];
    },

    feedPosition: function(e) {
      var p = KIRV.pixelOf(e);
      if (!p[2] && !KIRV.buttons) return false;
      Module['_kirv_web_move_to'](p[0], p[1]);
      KIRV.nudge();
      return true;
    },

    feedMotion: function(e) {
      var r = KIRV.canvas.getBoundingClientRect();
      KIRV.restX += (e.movementX || 0) * 640 / r.width;
      KIRV.restY += (e.movementY || 0) * 480 / r.height;
      var dx = Math.trunc(KIRV.restX), dy = Math.trunc(KIRV.restY);
      KIRV.restX -= dx;
      KIRV.restY -= dy;
      if (dx || dy) {
        Module['_kirv_web_move_by'](dx, dy);
        KIRV.nudge();
      }
    },

    buttonOf: function(e) { return e.button === 0 ? 0 : e.button === 2 ? 1 : e.button === 1 ? 2 : -1; },

    feedButton: function(b, down) {
      if (b < 0) return;
      var bit = 1 << b;
      if (!down && !(KIRV.buttons & bit)) return;
      KIRV.buttons = down ? (KIRV.buttons | bit) : (KIRV.buttons & ~bit);
      Module['_kirv_web_button'](b, down ? 1 : 0);
      KIRV.nudge();
    },

    releaseButtons: function() {
      for (var b = 0; b < 3; ++b) if (KIRV.buttons & (1 << b)) KIRV.feedButton(b, false);
    },

    modifiersOf: function(e) {
      var m = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
      if (e.getModifierState) {
        if (e.getModifierState('CapsLock')) m |= 8;
        if (e.getModifierState('NumLock')) m |= 16;
      }
      return m;
    },

    // Keys the browser keeps for itself: reloading, full screen, its tools.
    browsersKey: function(e) {
      return e.code === 'F5' || e.code === 'F11' || e.code === 'F12' ||
             (e.ctrlKey && !e.altKey && (e.code === 'KeyR' || (e.shiftKey && (e.code === 'KeyI' || e.code === 'KeyJ'))));
    },

    // The program has the keys unless the user is in one of the page's controls.
    keysAreOurs: function() {
      var a = document.activeElement;
      return !a || a === document.body || a === KIRV.canvas || a === document.documentElement;
    },

    install: function() {
      var c = KIRV.canvas;
      c.tabIndex = 0;
      c.style.cursor = 'none';   // the program draws its own pointer
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      c.addEventListener('mousedown', function(e) {
        e.preventDefault();
        c.focus();
        KIRV.resumeAudio();
        if (!KIRV.absolute && !KIRV.locked && c.requestPointerLock) {
          // The click that takes the pointer is not the program's.
          try { c.requestPointerLock(); } catch (err) { KIRV.absolute = true; }
          if (!KIRV.absolute) return;
        }
        if (!KIRV.locked) KIRV.feedPosition(e);
        KIRV.feedButton(KIRV.buttonOf(e), true);
      });
      window.addEventListener('mouseup', function(e) { KIRV.feedButton(KIRV.buttonOf(e), false); });
      window.addEventListener('mousemove', function(e) {
        if (KIRV.locked) KIRV.feedMotion(e);
        else if (KIRV.absolute) KIRV.feedPosition(e);
      });
      document.addEventListener('pointerlockchange', function() {
        var was = KIRV.locked;
        KIRV.locked = document.pointerLockElement === c;
        KIRV.restX = KIRV.restY = 0;
        KIRV.page('pointer', KIRV.locked);
        // The browser takes Esc for itself to end the lock: the program
        // gets it all the same, unless the key press came through.
        if (was && !KIRV.locked && document.hasFocus()) {
          setTimeout(function() {
            if (performance.now() - KIRV.lastEscMs > 300) {
              Module['ccall']('kirv_web_key', 'number', ['string', 'number'], ['Escape', 0]);
              KIRV.nudge();
            }
          }, 50);
        }
      });
      document.addEventListener('pointerlockerror', function() {
        KIRV.absolute = true;   // refused: the position maps straight to pixels
        KIRV.page('pointer', false);
      });
      window.addEventListener('keydown', function(e) {
        if (!KIRV.keysAreOurs()) return;
        KIRV.resumeAudio();
        if (e.code === 'Escape') KIRV.lastEscMs = performance.now();
        var pc = Module['ccall']('kirv_web_key', 'number', ['string', 'number'], [e.code, KIRV.modifiersOf(e)]);
        if (pc && !KIRV.browsersKey(e)) e.preventDefault();
        if (pc) KIRV.nudge();
      });
      window.addEventListener('blur', function() { KIRV.releaseButtons(); });
    },

    // ---- The speaker ----------------------------------------------------------------
    resumeAudio: function() {
      if (KIRV.audio && KIRV.audio.state === 'suspended' && KIRV.oscillator) KIRV.audio.resume();
    },

    tone: function(frequency) {
      if (frequency > 0) {
        if (!KIRV.audio) {
          var A = window.AudioContext || window.webkitAudioContext;
          if (!A) return;
          try { KIRV.audio = new A(); } catch (e) { return; }
        }
        var a = KIRV.audio;
        if (KIRV.restTimer) { clearTimeout(KIRV.restTimer); KIRV.restTimer = null; }
        if (!KIRV.oscillator) {
          KIRV.gain = a.createGain();
          KIRV.gain.gain.value = 0.08;
          KIRV.gain.connect(a.destination);
          KIRV.oscillator = a.createOscillator();
          KIRV.oscillator.type = 'square';
          KIRV.oscillator.frequency.value = frequency;
          KIRV.oscillator.connect(KIRV.gain);
          KIRV.oscillator.start();
        } else {
          KIRV.oscillator.frequency.setValueAtTime(frequency, a.currentTime);
          KIRV.gain.gain.setValueAtTime(0.08, a.currentTime);
        }
        if (a.state === 'suspended') a.resume();
      } else if (KIRV.oscillator) {
        KIRV.gain.gain.setValueAtTime(0, KIRV.audio.currentTime);
        // After a second of silence the sound stops for good, so an idle
        // page keeps no audio running.
        if (!KIRV.restTimer) KIRV.restTimer = setTimeout(function() {
          KIRV.restTimer = null;
          try { KIRV.oscillator.stop(); } catch (e) {}
          KIRV.oscillator.disconnect();
          KIRV.gain.disconnect();
          KIRV.oscillator = KIRV.gain = null;
          KIRV.audio.suspend();
        }, 1000);
      }
    },
  },

  kirv_web_open__deps: ['$KIRV'],
  kirv_web_open: function() {
    var c = document.getElementById('screen');
    if (!c || !c.getContext) return 0;
    if (!KIRV.canvas) {
      KIRV.canvas = c;
      KIRV.ctx = c.getContext('2d', {alpha: false});
      var q = new URLSearchParams(location.search);
      KIRV.absolute = q.get('pointer') === 'absolute' || !c.requestPointerLock;
      KIRV.install();
    }
    return 1;
  },

  kirv_web_present__deps: ['$KIRV'],
  kirv_web_present: function(rgba, width, height) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    KIRV.ctx.putImageData(new ImageData(pixels, width, height), 0, 0);
    KIRV.frames++;
    KIRV.canvas.dataset.frames = String(KIRV.frames);
    var now = performance.now();
    KIRV.canvas.dataset.lastFrameMs = String(Math.round(now));   // since the navigation began
    if (KIRV.frames === 1) KIRV.page('firstFrame', now);
  },

  kirv_web_wait__deps: ['$KIRV'],
  kirv_web_wait: function(ms) {
    // How often and how long the program sleeps, for the benchmarks.
    Module['kirvSleeps'] = (Module['kirvSleeps'] || 0) + 1;
    Module['kirvSleptMs'] = (Module['kirvSleptMs'] || 0) + Math.max(0, ms);
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false, timer = null;
      function go() {
        if (done) return;
        done = true;
        if (timer !== null) clearTimeout(timer);
        KIRV.wake = null;
        KIRV.turn = 0;
        wakeUp();
      }
      KIRV.wake = go;
      if (ms > 0) {
        timer = setTimeout(go, ms);
      } else {
        // A turn for the page without a timer's clamped delay.
        if (!KIRV.channel) {
          KIRV.channel = new MessageChannel();
          KIRV.channel.port1.onmessage = function(e) { if (KIRV.turn === e.data && KIRV.wake) KIRV.wake(); };
          KIRV.turns = 0;
        }
        KIRV.turn = ++KIRV.turns;   // a turn that input ended first wakes no later sleep
        KIRV.channel.port2.postMessage(KIRV.turn);
      }
    });
  },

  kirv_web_now: function() { return performance.now(); },

  kirv_web_time_of_day: function() {
    var d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
  },

  kirv_web_tone__deps: ['$KIRV'],
  kirv_web_tone: function(frequency) { KIRV.tone(frequency); },

  kirv_web_title: function(title) { document.title = UTF8ToString(title); },

  kirv_web_ended__deps: ['$KIRV'],
  kirv_web_ended: function() {
    if (document.pointerLockElement) document.exitPointerLock();
    KIRV.page('ended');
  },

  // ---- Drive C: in IndexedDB -----------------------------------------------------------
  // change: 0 written, 1 removed, 2 directory made. Returns 0, or 1 (the
  // storage is full), 2 (the browser refuses to store), 3 (no answer).
  kirv_web_store: function(pathPointer, change) {
    var path = UTF8ToString(pathPointer);
    var store = Module['kirvStore'];
    if (!store || path.indexOf('/c/') !== 0) return 0;
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      function finish(code, reason) {
        if (done) return;
        done = true;
        clearTimeout(timer);
        if (code) {
          console.warn('KIRV: ' + path + ' was not stored: ' + reason);
          var p = Module['kirvPage'];
          if (p && p.storeFailed) p.storeFailed(path.slice(3), code, reason);
        } else {
          var q = Module['kirvPage'];
          if (q && q.stored) q.stored(path.slice(3), change);
        }
        wakeUp(code);
      }
      var timer = setTimeout(function() { finish(3, 'the browser\'s storage did not answer'); }, 5000);
      var entry = null;
      try {
        if (change === 0) entry = {kind: 'file', data: FS.readFile(path), mtime: Date.now()};
        else if (change === 2) entry = {kind: 'dir', mtime: Date.now()};
      } catch (e) {
        finish(3, String(e) + ' errno ' + e.errno + ' ' + ' exists ' + FS.analyzePath(path).exists + ' ' + (FS.analyzePath(path).object ? FS.analyzePath(path).object.mode : ''));
        return;
      }
      store.change(path.slice(3), entry).then(function() { finish(0); }, function(e) {
        var name = e && e.name;
        finish(name === 'QuotaExceededError' ? 1 : 2, (e && e.message) || String(e));
      });
    });
  },

  // ---- The printer ---------------------------------------------------------------------
  kirv_web_print_ready__deps: ['$KIRV'],
  kirv_web_print_ready: function(pathPointer) {
    var path = UTF8ToString(pathPointer);
    try {
      KIRV.page('printReady', FS.readFile(path));
    } catch (e) {
      KIRV.page('status', 'The printed PDF could not be read: ' + e);
    }
  },
});
