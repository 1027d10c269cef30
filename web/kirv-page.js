// The page around the editor: the canvas's whole-number scale, the status
// line, the controls beside the canvas (upload drawings into C:, download
// one or all of them, the printed PDF), and the start of kirvanto.js. The
// program's side of the page is web/kirv_library.js.
(function() {
  'use strict';
  var canvas = document.getElementById('screen');
  var statusLine = document.getElementById('status');
  var picker = document.getElementById('drawings');
  var printLink = document.getElementById('print-pdf');
  var started = performance.now();
  var printUrl = null, printCount = 0;

  function status(text, problem) {
    statusLine.textContent = text;
    statusLine.className = problem ? 'problem' : '';
  }

  // ---- The screen's scale ---------------------------------------------------------
  function fit() {
    var controls = document.getElementById('controls');
    var wide = window.innerWidth >= 640 + 32 + 16 + 200;
    var roomW = window.innerWidth - 32 - (wide ? controls.offsetWidth + 16 : 0);
    var roomH = window.innerHeight - 32;
    var scale = Math.max(1, Math.floor(Math.min(roomW / 640, roomH / 480)));
    canvas.style.width = 640 * scale + 'px';
    canvas.style.height = 480 * scale + 'px';
    document.getElementById('page').style.flexDirection = wide ? 'row' : 'column';
  }
  window.addEventListener('resize', fit);
  fit();

  if (location.protocol === 'file:') {
    status('KIRV must be served by a web server: it cannot run from a file:// page. ' +
           'Run "make web-serve" and open the address it prints (http://127.0.0.1:8640/).', true);
    document.getElementById('controls').querySelectorAll('button, select, input').forEach(function(e) {
      e.disabled = true;
    });
    return;
  }

  // ---- Drive C: ----------------------------------------------------------------------
  function drawings() {
    var names = [];
    try {
      FS.readdir('/c').forEach(function(n) {
        if (/\.krv$/i.test(n) && FS.isFile(FS.stat('/c/' + n).mode)) names.push(n);
      });
    } catch (e) {}
    return names.sort();
  }

  function listDrawings() {
    var chosen = picker.value;
    picker.textContent = '';
    drawings().forEach(function(n) {
      var o = document.createElement('option');
      o.value = o.textContent = n;
      picker.appendChild(o);
    });
    if (chosen) picker.value = chosen;
    if (!picker.value && picker.options.length) picker.selectedIndex = 0;
  }

  function offer(bytes, name, type) {
    var url = URL.createObjectURL(new Blob([bytes], {type: type}));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
  }

  function storageProblem(what) {
    return what + '\nThe drawing is still in the editor: download it to keep it.';
  }

  document.getElementById('upload').addEventListener('change', function(e) {
    var files = Array.prototype.slice.call(e.target.files || []);
    e.target.value = '';
    var done = [];
    var next = function() {
      var f = files.shift();
      if (!f) {
        listDrawings();
        if (done.length) status('Uploaded into C:\\ ' + done.join(', '));
        return;
      }
      var name = f.name.replace(/^.*[\\\/]/, '');
      f.arrayBuffer().then(function(buffer) {
        var bytes = new Uint8Array(buffer);
        FS.writeFile('/c/' + name, bytes);
        return Module['kirvStore'].change(name, {kind: 'file', data: bytes, mtime: Date.now()}).then(function() {
          done.push(name);
        }, function(err) {
          done.push(name + ' (not stored in the browser)');
          status(storageProblem('The browser refused to store ' + name + ': ' + (err && err.message || err)), true);
        });
      }).then(next, function(err) {
        status('Could not upload ' + name + ': ' + err, true);
        next();
      });
    };
    next();
  });

  document.getElementById('download').addEventListener('click', function() {
    var name = picker.value;
    if (!name) { status('There is no drawing on C: yet.'); return; }
    offer(FS.readFile('/c/' + name), name, 'application/octet-stream');
  });

  document.getElementById('download-all').addEventListener('click', function() {
    var names = drawings();
    if (!names.length) { status('There is no drawing on C: yet.'); return; }
    offer(zip(names.map(function(n) { return {name: n, data: FS.readFile('/c/' + n)}; })),
          'kirv-drawings.zip', 'application/zip');
  });

  // ---- A store-only zip archive --------------------------------------------------------
  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  function zip(files) {
    var now = new Date();
    var dosTime = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
    var dosDate = ((now.getFullYear() - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
    var parts = [], central = [], offset = 0;
    function header(size) { var b = new DataView(new ArrayBuffer(size)); return b; }
    files.forEach(function(f) {
      var name = new TextEncoder().encode(f.name);
      var crc = crc32(f.data);
      var h = header(30);
      h.setUint32(0, 0x04034b50, true); h.setUint16(4, 10, true); h.setUint16(6, 0, true);
      h.setUint16(8, 0, true); h.setUint16(10, dosTime, true); h.setUint16(12, dosDate, true);
      h.setUint32(14, crc, true); h.setUint32(18, f.data.length, true); h.setUint32(22, f.data.length, true);
      h.setUint16(26, name.length, true); h.setUint16(28, 0, true);
      parts.push(new Uint8Array(h.buffer), name, f.data);
      var c = header(46);
      c.setUint32(0, 0x02014b50, true); c.setUint16(4, 20, true); c.setUint16(6, 10, true);
      c.setUint16(8, 0, true); c.setUint16(10, 0, true); c.setUint16(12, dosTime, true);
      c.setUint16(14, dosDate, true); c.setUint32(16, crc, true); c.setUint32(20, f.data.length, true);
      c.setUint32(24, f.data.length, true); c.setUint16(28, name.length, true);
      c.setUint32(42, offset, true);
      central.push(new Uint8Array(c.buffer), name);
      offset += 30 + name.length + f.data.length;
    });
    var centralSize = central.reduce(function(s, p) { return s + p.length; }, 0);
    var end = header(22);
    end.setUint32(0, 0x06054b50, true); end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true); end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob(parts.concat(central, [new Uint8Array(end.buffer)]), {type: 'application/zip'});
  }

  // ---- What the program tells the page -------------------------------------------------------
  var kirvPage = {
    status: function(text) { status(text, true); },
    firstFrame: function(ms) {
      canvas.dataset.firstFrameMs = String(Math.round(ms));
      canvas.dataset.startMs = String(Math.round(ms - started));
      if (statusLine.textContent === 'Loading KIRV...') status('');
      canvas.focus();
    },
    pointer: function(locked) {
      document.getElementById('pointer-hint').textContent = locked
          ? 'The mouse works in the drawing; Esc gives it back.'
          : 'Click the drawing to work in it; Esc gives the mouse back.';
    },
    storeReady: function(refused) {
      listDrawings();
      if (refused)
        status('This browser does not let KIRV keep files (' + (refused.message || refused) +
               '): drawings saved now last only until the page is closed. Download them to keep them.', true);
    },
    stored: function() { listDrawings(); },
    storeFailed: function(name, code, reason) {
      var what = code === 1 ? 'The browser\'s storage is full: ' + name + ' was not stored.'
               : code === 2 ? 'The browser refused to store ' + name + (reason ? ' (' + reason + ')' : '') + '.'
               : 'The browser\'s storage did not answer: ' + name + ' was not stored.';
      listDrawings();
      status(storageProblem(what), true);
    },
    printReady: function(bytes) {
      printCount += 1;
      if (printUrl) URL.revokeObjectURL(printUrl);
      printUrl = URL.createObjectURL(new Blob([bytes], {type: 'application/pdf'}));
      var name = 'KIRV-print-' + printCount + '.pdf';
      printLink.href = printUrl;
      printLink.download = name;
      printLink.textContent = 'Printed PDF (' + name + ')';
      printLink.dataset.job = String(printCount);
      document.getElementById('print-area').hidden = false;
      status('Print ready: ' + name);
      offer(bytes, name, 'application/pdf');
    },
    ended: function() {
      status('The editor has ended. Reload the page to start it again.');
    },
  };

  // ---- The program ---------------------------------------------------------------------
  window.Module = {
    kirvPage: kirvPage,
    canvas: canvas,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onAbort: function(what) { status('The editor stopped: ' + what, true); },
  };
  status('Loading KIRV...');
  var script = document.createElement('script');
  script.src = 'kirvanto.js';
  script.onerror = function() { status('kirvanto.js could not be loaded.', true); };
  document.body.appendChild(script);
})();
