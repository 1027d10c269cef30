// Before the editor starts: its settings (drive C: is /c, the printer the
// PDF sink), drive C:'s files from IndexedDB laid over the distribution's
// (kirvanto.data puts those in /c), and the start in /c, the distribution
// directory, as a desktop user starts in theirs.
//
// The store: database "kirv", object store "c", one record per entry of
// /c by its path under /c ("AMP.KRV", "WORK/AMP.KRV"): {kind: 'file', data,
// mtime} or {kind: 'dir', mtime}. What the program writes or removes is
// changed there before the program's call returns (kirv_library.js).
Module['kirvStore'] = (function() {
  var DB = 'kirv', STORE = 'c';
  var opened = null;   // a promise of the database
  var refusal = null;  // why the browser refuses storage, when it does

  function open() {
    if (opened) return opened;
    opened = new Promise(function(resolve, reject) {
      var request;
      try {
        request = indexedDB.open(DB, 1);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = function() { request.result.createObjectStore(STORE); };
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function() { reject(request.error || new Error('IndexedDB cannot be opened')); };
      request.onblocked = function() { reject(new Error('IndexedDB is blocked by another tab')); };
    });
    opened.catch(function(e) { refusal = e; });
    return opened;
  }

  function transact(mode, work) {
    return open().then(function(db) {
      return new Promise(function(resolve, reject) {
        var t;
        try {
          t = db.transaction(STORE, mode);
        } catch (e) {
          reject(e);
          return;
        }
        var result;
        t.oncomplete = function() { resolve(result); };
        t.onerror = function(e) { e.preventDefault(); };
        t.onabort = function() { reject(t.error || new Error('the store was aborted')); };
        try {
          result = work(t.objectStore(STORE));
        } catch (e) {
          try { t.abort(); } catch (ignored) {}
          reject(e);
        }
      });
    });
  }

  return {
    // All records, as [name, record] pairs.
    all: function() {
      return transact('readonly', function(s) {
        var out = [];
        var cursor = s.openCursor();
        cursor.onsuccess = function() {
          var c = cursor.result;
          if (!c) return;
          out.push([String(c.key), c.value]);
          c.continue();
        };
        return out;
      });
    },
    // Stores the entry under name (null: removes it).
    change: function(name, entry) {
      if (refusal) return Promise.reject(refusal);
      return transact('readwrite', function(s) {
        if (entry) s.put(entry, name);
        else s.delete(name);
      });
    },
    refusal: function() { return refusal; },
    // From now on every change is refused (a store that never answered).
    refuse: function(e) { refusal = e; },
  };
})();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  ENV['KIRV_DRIVES'] = 'C=/c';
  ENV['KIRV_PRINTER'] = 'pdf:/print/KIRV.PDF';
  FS.mkdir('/print');
  addRunDependency('kirv-store');
  var store = Module['kirvStore'];
  var give = function(records, refused) {
    Module['kirvStoredRecords'] = records;
    Module['kirvStoreRefused'] = refused || null;
    removeRunDependency('kirv-store');
  };
  // Never a hang: a store that does not answer is taken as refused.
  var late = setTimeout(function() {
    late = null;
    var e = new Error('the browser\'s storage did not answer');
    store.refuse(e);
    give([], e);
  }, 5000);
  store.all().then(function(records) {
    if (late === null) return;
    clearTimeout(late);
    give(records, null);
  }, function(e) {
    if (late === null) return;
    clearTimeout(late);
    give([], e);
  });
});

Module['onRuntimeInitialized'] = function() {
  if (!FS.analyzePath('/c').exists) FS.mkdir('/c');
  var records = (Module['kirvStoredRecords'] || []).slice();
  records.sort(function(a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; });   // directories first
  records.forEach(function(r) {
    var path = '/c/' + r[0], entry = r[1];
    try {
      if (entry.kind === 'dir') {
        if (!FS.analyzePath(path).exists) FS.mkdirTree(path);
      } else {
        FS.writeFile(path, entry.data);
        if (entry.mtime) FS.utime(path, entry.mtime, entry.mtime);
      }
    } catch (e) {
      console.warn('KIRV: ' + r[0] + ' could not be restored: ' + e);
    }
  });
  FS.chdir('/c');
  var page = Module['kirvPage'];
  if (page && page.storeReady) page.storeReady(Module['kirvStoreRefused']);
};
