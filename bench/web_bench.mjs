// The browser build's figures in Debian's headless Chromium (bench/web_load.sh,
// bench/web_idle_cpu.sh run it):
//   load BUILD_DIR WEB_DIR RUNS   page load to the first present and to the
//                                 first complete frame (the canvas equal to
//                                 the desktop's start-up snapshot), in ms
//                                 from the navigation's start, each run in a
//                                 fresh tab from a local server;
//   idle BUILD_DIR WEB_DIR SECONDS the tab idle after start-up (SETTLE
//                                 seconds, default 10): processor time of
//                                 its renderer process (and of all the
//                                 browser's processes) from /proc, as % of
//                                 one core, and the presents meanwhile.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const kw = await import(path.join(here, '..', 'tests', 'web', 'kirv_web.mjs'));

const [mode, buildDir, webDir, countArg] = process.argv.slice(2);
const fail = (msg) => {
  console.error(`web bench: ${msg}`);
  process.exit(1);
};
if (!fs.existsSync(path.join(webDir ?? '', 'index.html'))) fail(`no browser build in ${webDir} (make web)`);
const playwright = (await kw.loadPlaywright()) ?? fail('playwright-core is not installed (bash tools/install-deps.sh)');
const chromium = kw.findChromium() ?? fail('no chromium on PATH and no KIRV_CHROMIUM');

// FNV-1a over the RGB bytes, the same in the page and here.
function fnv(rgb) {
  let h = 0x811c9dc5;
  for (let i = 0; i < rgb.length; ++i) h = Math.imul(h ^ rgb[i], 0x01000193) >>> 0;
  return h;
}

// Every present noted in the page: its time and the canvas's hash.
const notePresents = () => {
  window.__kirvPresents = [];
  const fnvPage = (d) => {
    let h = 0x811c9dc5;
    for (let i = 0; i < d.length; ++i) if ((i & 3) !== 3) h = Math.imul(h ^ d[i], 0x01000193) >>> 0;
    return h;
  };
  const watch = (c) => new MutationObserver(() => {
    const t = performance.now();
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    window.__kirvPresents.push([t, fnvPage(d), Number(c.dataset.frames)]);
  }).observe(c, { attributes: true, attributeFilter: ['data-frames'] });
  const find = () => {
    const c = document.querySelector('canvas#screen');
    if (c) watch(c);
    else requestAnimationFrame(find);
  };
  document.addEventListener('DOMContentLoaded', find);
};

async function startupHash() {
  const run = await kw.runDesktop(buildDir, 'wait 1000\nsnap start.png\n');
  if (run.code !== 0) fail(`desktop start-up run: ${run.err}`);
  const hash = fnv(kw.readPng(run.path('start.png')).rgb);
  fs.rmSync(run.root, { recursive: true, force: true });
  return hash;
}

const server = await kw.serve(webDir);
const browser = await kw.launch(playwright, chromium);
try {
  if (mode === 'load') {
    const want = await startupHash();
    const runs = Number(countArg || 5);
    const first = [], complete = [];
    for (let r = 0; r < runs; ++r) {
      const page = await browser.context.newPage();
      await page.addInitScript(notePresents);
      await kw.openEditor(page, server.url);
      await page.waitForFunction((h) => window.__kirvPresents.some((p) => p[1] === h), want, { timeout: 30000 })
        .catch(() => {});
      const presents = await page.evaluate(() => window.__kirvPresents);
      const done = presents.find((p) => p[1] === want);
      first.push(presents.length ? presents[0][0] : NaN);
      complete.push(done ? done[0] : NaN);
      console.log(`run ${r + 1}: first present ${presents[0]?.[0].toFixed(0)} ms, complete start-up frame ` +
        `${done ? done[0].toFixed(0) + ' ms (present ' + done[2] + ')' : 'never (the canvas never equalled the desktop start-up)'}`);
      await page.close();
    }
    const median = (a) => [...a].sort((x, y) => x - y)[a.length >> 1];
    console.log(`page load to first present: median ${median(first).toFixed(0)} ms`);
    console.log(`page load to first complete frame: median ${median(complete).toFixed(0)} ms (target under 400 ms)`);
  } else if (mode === 'idle') {
    const seconds = Number(countArg || 20);
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    await kw.openEditor(page, server.url);
    // The first seconds after the start the browser still compiles the
    // .wasm's hot code in its background threads.
    const settle = Number(process.env.SETTLE ?? 10);
    await page.waitForTimeout(settle * 1000);
    const procs = chromiumProcesses(browser.profile);
    const renderers = procs.filter((p) => p.cmd.includes('--type=renderer'));
    const before = new Map(procs.map((p) => [p.pid, ticks(p.pid)]));
    const frames0 = await kw.canvasFrames(page);
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const frames1 = await kw.canvasFrames(page);
    const hz = 100;   // USER_HZ on Linux
    const used = (p) => (ticks(p.pid) - before.get(p.pid)) / hz;
    const pct = (s) => ((100 * s) / seconds).toFixed(2);
    for (const r of renderers) console.log(`renderer ${r.pid}: ${pct(used(r))} % of a core`);
    const tab = Math.max(...renderers.map(used));
    const all = procs.reduce((s, p) => s + used(p), 0);
    console.log(`idle tab over ${seconds} s, ${settle} s after the start: renderer ${pct(tab)} % of a core (target under 1 %), ` +
      `all ${procs.length} browser processes ${pct(all)} %, ${frames1 - frames0} presents`);
  } else fail(`no mode ${mode}: load or idle`);
} catch (e) {
  console.error(`web bench: ${e.message ?? e}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  await server.close();
}

// The browser launched for this run (its profile is ours alone) and its
// descendants.
function chromiumProcesses(profileDir) {
  const all = fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d)).map((pid) => {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').join(' ');
      return { pid: Number(pid), ppid, cmd };
    } catch {
      return null;
    }
  }).filter(Boolean);
  const profile = all.find((p) => p.cmd.includes(`--user-data-dir=${profileDir}`) && !p.cmd.includes('--type='));
  if (!profile) fail('the browser process was not found in /proc');
  const mine = new Set([profile.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of all) if (!mine.has(p.pid) && mine.has(p.ppid)) mine.add(p.pid), (grew = true);
  }
  return all.filter((p) => mine.has(p.pid));
}

function ticks(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(f[11]) + Number(f[12]);   // utime + stime
  } catch {
    return 0;
  }
}
