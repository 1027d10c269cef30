// The browser build in Debian's headless Chromium, as a new user meets it:
// every check opens build-web/ from a local server and drives the page with
// real mouse and keyboard input, and compares what the canvas shows and the
// files the page gives with what the desktop editor (build/dist/kirvanto,
// headless) shows and writes for the same clicks and keys.
//
//   node browser_test.mjs CHECK BUILD_DIR WEB_DIR
//
// Exit code 0 passed, 1 failed.
// KIRV_WEB_DIR overrides WEB_DIR (the Makefile's WEB_BUILD); KIRV_CHROMIUM
// names the browser when it is not on PATH as `chromium`;
// KIRV_WEB_SLOW=N stretches every wait of the scripts N times.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import * as kw from './kirv_web.mjs';

const [check, buildDirArg, webDirArg] = process.argv.slice(2);
if (!check || !buildDirArg || !webDirArg) {
  console.error('usage: node browser_test.mjs CHECK BUILD_DIR WEB_DIR');
  process.exit(2);
}
const buildDir = path.resolve(buildDirArg), webDir = path.resolve(process.env.KIRV_WEB_DIR || webDirArg);
const outDir = path.join(buildDir, 'web-test', check);
const slow = Number(process.env.KIRV_WEB_SLOW || 1);

const failures = [];
const expect = (ok, what) => {
  if (!ok) failures.push(what);
  return ok;
};
const note = (msg) => console.log(`  ${msg}`);

const P = kw.loadPlaces(buildDir);
const S = P.steps;

// ---- The scripts: the same lines for the desktop's reference and the page ---------

const start = 'wait 1000\n';
const rest = P.move(P.barRest) + 'wait 300\n';
const textPlaced = S.text + P.answer('R1 10K') + P.click([216, 212]) + rest + 'snap text.png\n';
const symbolPlaced = S.sym + 'wait 200\n' + P.click(P.pickerCells[0]) + 'wait 200\n' + P.click(P.rotation.U) +
  P.click([300, 300]) + P.click([400, 300]) + rest + 'snap symbol.png\n';

// The desktop editor's run of `script`, its snaps read back.
const referenceRuns = [];
async function reference(script, options = {}) {
  const run = await kw.runDesktop(buildDir, script, options);
  referenceRuns.push(run.root);
  if (run.code !== 0) throw new Error(`desktop reference run exited ${run.code}: ${run.err}`);
  const snaps = {};
  for (const name of kw.snapsOf(script)) snaps[name] = kw.readPng(run.path(name));
  return { run, snaps };
}

// Plays `script` on the page, every snap compared with the reference's (the
// whole screen, or the rectangle that `rects` names for the snap).
async function playAndCompare(page, script, ref, label, rects = {}) {
  await kw.playScript(page, script, {
    slow,
    onSnap: async (name) => {
      const diff = await kw.expectCanvas(page, ref.snaps[name], name.replace(/\.png$/, ''), outDir, 8000 * slow,
        rects[name]);
      expect(!diff, `${label}: the canvas is not the desktop's ${name}: ${diff}`);
      if (!diff) note(`${name}: the canvas equals the desktop snapshot`);
    },
  });
}

// The entries of a zip archive (stored or deflated), from its local headers.
function zipEntries(zip) {
  const out = [];
  for (let at = 0; zip.readUInt32LE(at) === 0x04034b50;) {
    const method = zip.readUInt16LE(at + 8), size = zip.readUInt32LE(at + 18);
    const nameLen = zip.readUInt16LE(at + 26), extraLen = zip.readUInt16LE(at + 28);
    const name = zip.toString('latin1', at + 30, at + 30 + nameLen);
    const raw = zip.subarray(at + 30 + nameLen + extraLen, at + 30 + nameLen + extraLen + size);
    out.push({ name, data: method === 8 ? zlib.inflateRawSync(raw) : Buffer.from(raw) });
    at += 30 + nameLen + extraLen + size;
  }
  return out;
}

// ---- The checks ---------------------------------------------------------------------

const checks = {};

// The page loads and shows the start-up screen pixel for pixel.
checks.startup = async ({ page, url }) => {
  const script = start + 'snap start.png\n';
  const ref = await reference(script);
  const t0 = Date.now();
  await kw.openEditor(page, url);
  note(`first present ${Date.now() - t0} ms after the page was asked for`);
  await playAndCompare(page, script, ref, 'start-up');
  const status = await page.evaluate(() => document.querySelector('#status')?.textContent ?? null);
  expect(status !== null, 'the page has no #status line');
};

// A text placed, a symbol picked, turned and placed; Save; the saved bytes
// downloaded through #download equal the desktop's; reload; Load from C:
// brings the drawing back.
const row = (r) => P.click(P.chooserRows[r]);
// Load, New drive, C: (row 3 of the drive list), then the first file of C:.
const loadFromC = S.fileLoad + P.click(P.chooser.drive) + row(3) + row(3) + row(1) + 'wait 500\n';
const saveAs = (name) => S.fileSave + P.answer(name);

checks.drawing = async ({ page, url }) => {
  const script = start + textPlaced + symbolPlaced + saveAs('WEBTEST') + rest + 'snap saved.png\n';
  const ref = await reference(script);
  const saved = fs.readFileSync(ref.run.path('WEBTEST.krv'));
  await kw.openEditor(page, url);
  await playAndCompare(page, script, ref, 'drawing');

  // The drawing of C:, downloaded as a user would.
  const option = await page.waitForFunction(() => {
    const o = [...(document.querySelector('select#drawings')?.options ?? [])].find((o) => /^webtest\.krv$/i.test(o.textContent.trim()) || /webtest\.krv$/i.test(o.value));
    return o ? o.value : null;
  }, null, { timeout: 10000 * slow }).then((h) => h.jsonValue()).catch(() => null);
  if (expect(option !== null, 'WEBTEST.krv is not offered in #drawings after Save')) {
    await page.selectOption('select#drawings', option);
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 * slow }), page.click('button#download')]);
    const got = fs.readFileSync(await download.path());
    fs.mkdirSync(outDir, { recursive: true });
    fs.writeFileSync(path.join(outDir, 'WEBTEST-web.krv'), got);
    fs.writeFileSync(path.join(outDir, 'WEBTEST.krv'), saved);
    expect(got.equals(saved), `the downloaded ${download.suggestedFilename()} (${got.length} bytes) is not what the desktop saves (${saved.length} bytes): see ${outDir}`);
    if (got.equals(saved)) note(`downloaded ${download.suggestedFilename()}: the desktop's ${saved.length} bytes`);
  }
  // All drawings as one archive: WEBTEST.krv in it, the same bytes.
  const [all] = await Promise.all([page.waitForEvent('download', { timeout: 10000 * slow }), page.click('button#download-all')]);
  const entries = zipEntries(fs.readFileSync(await all.path()));
  const inZip = entries.find((e) => /^webtest\.krv$/i.test(e.name));
  expect(inZip && inZip.data.equals(saved),
    `${all.suggestedFilename()} does not hold WEBTEST.krv as saved: ${entries.map((e) => e.name).join(', ')}`);
  if (inZip) note(`${all.suggestedFilename()}: ${entries.map((e) => e.name).join(', ')}`);

  // A reload starts the editor afresh; Load from C: gives the drawing back.
  const back = start + 'snap restart.png\n' + loadFromC + rest + 'snap loaded.png\n';
  const cDrive = fs.mkdtempSync(path.join(os.tmpdir(), 'kirv-web-c-'));
  fs.writeFileSync(path.join(cDrive, 'WEBTEST.krv'), saved);
  const refBack = await reference(back, { env: { KIRV_DRIVES: `C=${cDrive}` } });
  fs.rmSync(cDrive, { recursive: true, force: true });
  expect(!kw.difference(refBack.snaps['loaded.png'], ref.snaps['saved.png'], [0, 31, 640, 480]),
    'the desktop does not load its own drawing back as it was drawn');
  await page.reload();
  await page.waitForFunction(() => Number(document.querySelector('canvas#screen')?.dataset.frames ?? 0) > 0, null,
    { timeout: 30000 });
  await playAndCompare(page, back, refBack, 'reload and Load');

  // A closed tab: a new one still has the drawing on C:.
  const url2 = page.url();
  const context = page.context();
  await page.close();
  const tab = await context.newPage();
  await kw.openEditor(tab, url2.replace(/\?.*/, ''));
  const listed = await tab.waitForFunction(() => [...(document.querySelector('select#drawings')?.options ?? [])]
    .some((o) => /webtest\.krv/i.test(o.textContent + ' ' + o.value)), null, { timeout: 10000 * slow }).catch(() => null);
  expect(listed, 'after the tab was closed, a new tab does not list WEBTEST.krv in #drawings');
  if (listed) note('a new tab still lists WEBTEST.krv');
};

// Print gives a one-page PDF, offered by the page, whose page is the one the
// desktop's pdf: printer makes of the same drawing (both rendered by
// pdftoppm and compared pixel for pixel).
checks.print = async ({ page, url }) => {
  // "Eject ?" is asked when the job has gone out; Yes finishes the page.
  const script = start + textPlaced + S.printDrawing + 'wait 3000\nsnap eject.png\n' + S.yes + 'wait 1000\n';
  const ref = await reference(script, { env: { KIRV_PRINTER: 'pdf:desk.pdf' } });
  await kw.openEditor(page, url);
  const offered = page.waitForEvent('download', { timeout: 60000 * slow }).catch(() => null);
  await playAndCompare(page, script, ref, 'print');
  const link = await page.waitForSelector('a#print-pdf[href]', { state: 'attached', timeout: 30000 * slow }).catch(() => null);
  if (!expect(link, 'no a#print-pdf link after the print job')) return;
  const b64 = await page.evaluate(async () => {
    const a = document.querySelector('a#print-pdf');
    const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
    let s = '';
    for (const b of bytes) s += String.fromCharCode(b);
    return btoa(s);
  });
  const pdf = Buffer.from(b64, 'base64');
  fs.mkdirSync(outDir, { recursive: true });
  const webPdf = path.join(outDir, 'print-web.pdf'), deskPdf = path.join(outDir, 'print.pdf');
  fs.writeFileSync(webPdf, pdf);
  fs.copyFileSync(ref.run.path('desk.pdf'), deskPdf);
  expect(pdf.subarray(0, 5).toString('latin1') === '%PDF-', 'the printed file does not start with %PDF-');
  const pages = (pdf.toString('latin1').match(/\/Type\s*\/Page\b(?!s)/g) ?? []).length;
  expect(pages === 1, `the PDF has ${pages} pages, not 1`);
  note(`print-web.pdf: ${pdf.length} bytes, ${pages} page(s)`);
  const download = await offered;
  if (expect(download, 'the page did not offer the PDF for download')) {
    const got = fs.readFileSync(await download.path());
    expect(got.equals(pdf), `the PDF offered for download (${download.suggestedFilename()}) is not the linked one`);
    note(`offered for download: ${download.suggestedFilename()}`);
  }
  const rendered = (file) => {
    const r = spawnSync('pdftoppm', ['-r', '150', '-gray', '-singlefile', file], { maxBuffer: 1 << 26 });
    return r.status === 0 ? r.stdout : null;
  };
  const webPage = rendered(webPdf), deskPage = rendered(deskPdf);
  if (expect(webPage && deskPage, 'pdftoppm could not render the PDFs (Debian package poppler-utils)'))
    if (expect(webPage.equals(deskPage), `the printed page is not the desktop's pdf: page (${webPdf}, ${deskPdf})`))
      note('the page renders as the desktop\'s pdf: printer page, pixel for pixel');
};

// Help opens.
checks.help = async ({ page, url }) => {
  const script = start + S.help + 'wait 500\nsnap help.png\n';
  const ref = await reference(script);
  await kw.openEditor(page, url);
  await playAndCompare(page, script, ref, 'help');
};

// A file that is not a drawing, uploaded into C:, is refused at Load with
// the desktop's message box (compared where the box stands: the chooser
// behind it shows the file's date and the free space).
checks.bad_upload = async ({ page, url }) => {
  const bytes = Buffer.from('this is not a drawing\n\u0000\u0001\u00ff binary\n', 'latin1');
  const row = (r) => P.click(P.chooserRows[r]);
  // Load, New drive, C: (row 3 of the drive list), then the one file of C:.
  const script = start + S.fileLoad + P.click(P.chooser.drive) + row(3) + row(3) + row(1) + 'wait 500\nsnap refused.png\n';
  const cDrive = fs.mkdtempSync(path.join(os.tmpdir(), 'kirv-web-c-'));
  fs.writeFileSync(path.join(cDrive, 'BAD.KRV'), bytes);
  const ref = await reference(script, { env: { KIRV_DRIVES: `C=${cDrive}` } });
  fs.rmSync(cDrive, { recursive: true, force: true });
  const message = 'Not loaded: unknown symbol thisis';
  const width = Math.max(240, 8 * message.length + 40), x0 = (640 - width) / 2;
  await kw.openEditor(page, url);
  await page.setInputFiles('input#upload', { name: 'BAD.KRV', mimeType: 'application/octet-stream', buffer: bytes });
  await page.waitForTimeout(1000 * slow);
  await playAndCompare(page, script, ref, 'bad upload', { 'refused.png': [x0 + 2, 184, x0 + width - 2, 246] });
};

// Keys reach the program as on the desktop: a text typed with Shift, digits
// and signs, Backspace, and Esc, which closes the prompt without a label.
checks.keys = async ({ page, url }) => {
  const script = start + S.text + 'type Ab9-+x\nkey Backspace\nwait 1500\nsnap typed.png\nkey Esc\nwait 1000\n' +
    rest + 'snap escaped.png\n';
  const ref = await reference(script);
  await kw.openEditor(page, url);
  await playAndCompare(page, script, ref, 'keys');
};

// A page opened from file:// says that it must be served.
checks.file_url = async ({ page }) => {
  await page.goto('file://' + path.join(webDir, 'index.html'));
  const status = await page.waitForFunction(() => {
    const s = document.querySelector('#status')?.textContent ?? '';
    return s.trim() ? s : null;
  }, null, { timeout: 15000 }).then((h) => h.jsonValue()).catch(() => '');
  expect(/serve/i.test(status), `#status does not say the page must be served: "${status}"`);
  if (status) note(`#status: ${status}`);
};

// A Save that the browser's storage does not take: the program's message
// box says so, and so does #status; taken away, the drawing is still on the
// screen as the desktop shows it saved. `statusBefore` is the line before.
async function saveNotStored(page, ref, statusBefore) {
  await kw.playScript(page, textPlaced + saveAs('KEPT') + 'wait 500\n', { slow });
  const shot = await kw.readCanvas(page);
  const px = (x, y) => kw.pixelAt(shot, x, y).join(',');
  const boxShown = px(320, 185) === '170,170,170' && px(320, 191) === '170,0,0';
  if (!expect(boxShown, 'no message box on the canvas when the drawing could not be stored')) {
    fs.mkdirSync(outDir, { recursive: true });
    kw.writePng(path.join(outDir, 'not-stored-web.png'), shot);
  }
  const status = await page.evaluate(() => document.querySelector('#status')?.textContent ?? '');
  expect(status.trim() !== '' && status !== statusBefore, `#status does not tell that the drawing was not stored: "${status}"`);
  note(`#status after Save: ${status}`);
  await kw.playScript(page, S.dismiss + rest, { slow });
  const diff = await kw.expectCanvas(page, ref.snaps['kept.png'], 'kept', outDir, 8000 * slow, [0, 31, 640, 480]);
  expect(!diff, `after the message the drawing is not the desktop's: ${diff}`);
  if (!diff) note('the drawing stays on the screen');
}
const keptScript = start + textPlaced + saveAs('KEPT') + 'wait 500\n' + rest + 'snap kept.png\n';

// IndexedDB refused (as in private browsing): the page says so at the start,
// the editor starts all the same (no hang), and a Save is reported.
checks.storage_refused = async ({ page, url }) => {
  await page.addInitScript(() => {
    const refuse = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    Object.defineProperty(IDBFactory.prototype, 'open', { value: refuse, configurable: true });
  });
  const ref = await reference(keptScript);
  const refStart = await reference(start + 'snap start.png\n');
  await kw.openEditor(page, url);
  await playAndCompare(page, start + 'snap start.png\n', refStart, 'storage refused');
  const status = await page.evaluate(() => document.querySelector('#status')?.textContent ?? '');
  expect(status.trim() !== '', '#status says nothing when storage is refused');
  note(`#status at the start: ${status}`);
  await saveNotStored(page, ref, status);
};

// Storage that never answers (an open request whose events never come): the
// editor still starts, and the page says the drawings will not be kept.
checks.storage_silent = async ({ page, url }) => {
  await page.addInitScript(() => {
    const silent = () => {
      const request = new EventTarget();
      Object.assign(request, { onsuccess: null, onerror: null, onupgradeneeded: null, onblocked: null, readyState: 'pending' });
      return request;
    };
    Object.defineProperty(IDBFactory.prototype, 'open', { value: silent, configurable: true });
  });
  const refStart = await reference(start + 'snap start.png\n');
  await kw.openEditor(page, url);
  await playAndCompare(page, start + 'snap start.png\n', refStart, 'storage silent');
  const status = await page.evaluate(() => document.querySelector('#status')?.textContent ?? '');
  expect(status.trim() !== '', '#status says nothing when the storage does not answer');
  note(`#status at the start: ${status}`);
};

// Storage full: after the start the page's store takes nothing more (every
// put fails with QuotaExceededError).
checks.storage_full = async ({ page, url }) => {
  const ref = await reference(keptScript);
  await kw.openEditor(page, url);
  await page.waitForTimeout(500 * slow);
  await page.evaluate(() => {
    const full = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    for (const m of ['put', 'add']) Object.defineProperty(IDBObjectStore.prototype, m, { value: full, configurable: true });
  });
  const statusBefore = await page.evaluate(() => document.querySelector('#status')?.textContent ?? '');
  await kw.playScript(page, start, { slow });
  await saveNotStored(page, ref, statusBefore);
};

// ---- Running one check --------------------------------------------------------------

async function main() {
  const fn = checks[check];
  if (!fn) {
    console.error(`no check named ${check}: ${Object.keys(checks).join(' ')}`);
    return 2;
  }
  if (!fs.existsSync(path.join(webDir, 'index.html'))) {
    console.error(`FAIL: no browser build in ${webDir} (make web; make test builds it)`);
    return 1;
  }
  const playwright = await kw.loadPlaywright();
  if (!playwright) {
    console.error('FAIL: playwright-core is not installed in tests/web (bash tools/install-deps.sh)');
    return 1;
  }
  const chromium = kw.findChromium();
  if (!chromium) {
    console.error('FAIL: no Chromium on PATH (apt-get install chromium) and no KIRV_CHROMIUM');
    return 1;
  }
  fs.rmSync(outDir, { recursive: true, force: true });
  const server = await kw.serve(webDir);
  const browser = await kw.launch(playwright, chromium);
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(`[${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => consoleLines.push(`[pageerror] ${e.message}`));
  console.log(`${check}: ${chromium}, ${server.url}`);
  try {
    await fn({ page, url: server.url, context: browser.context });
  } catch (e) {
    failures.push(`${e.stack ?? e}`);
  } finally {
    await browser.close();
    await server.close();
    for (const d of referenceRuns) fs.rmSync(d, { recursive: true, force: true });
  }
  if (failures.length) {
    for (const f of failures) console.error(`FAIL: ${f}`);
    if (consoleLines.length) console.error('page console:\n' + consoleLines.slice(-40).join('\n'));
    console.log(`FAIL web ${check}`);
    return 1;
  }
  console.log(`PASS web ${check}`);
  return 0;
}

process.exit(await main());
