// Runs inside the program's script before main: the save folder on the browser's persistent
// store (IndexedDB), read back before the game starts and written back after every change.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (Module.qbInputText !== null && Module.qbInputText !== undefined) {
    FS.writeFile("/input.txt", Module.qbInputText);
  } else if (Module.qbInput) {
    addRunDependency("qb-input");
    fetch(Module.qbInput)
      .then(function (r) { return r.ok ? r.text() : Promise.reject(r.status); })
      .then(function (text) { FS.writeFile("/input.txt", text); })
      .catch(function (e) { console.warn("No scripted input: " + e); FS.writeFile("/input.txt", ""); })
      .finally(function () { removeRunDependency("qb-input"); });
  }
  if (Module.qbFresh) {
    FS.mkdir("/fresh");
    return;
  }
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("qb-save");
  FS.syncfs(true, function (err) {
    if (err) console.warn("The saved game could not be read back: " + err);
    Module.qbSaveMounted = true;
    removeRunDependency("qb-save");
  });
});

// One write-back at a time: a change made while one runs starts another when it ends. Each
// write-back is one IndexedDB transaction, so a page closed during it keeps the state before
// it; a save's rename is already done in memory, so the store never holds half a save.
(function () {
  var running = false;
  var again = false;
  var failures = 0;
  Module.qbPersisted = 0;
  // Whether a write-back runs or waits to run (the tests wait for the store to be current).
  Module.qbPersistBusy = function () {
    return running || again;
  };
  Module.qbPersist = function () {
    if (!Module.qbSaveMounted) return;
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        console.warn("The game could not be saved to the browser's store: " + err);
        // Tried again a few times; the next change tries anew.
        if (++failures <= 3) again = true;
      } else {
        failures = 0;
        Module.qbPersisted++;
      }
      if (again) {
        again = false;
        setTimeout(Module.qbPersist, err ? 250 : 0);
      }
    });
  };
})();
