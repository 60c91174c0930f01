// Measures the browser build against its targets, in one run beside the native build:
//   download   the whole site compressed (gzip and brotli), under 1 MB, and what a first visit
//              downloads from a host with no cache headers: each file once, under 1 MB
//   start-up   first frame painted, from a local server at 4x CPU slowdown, under 0.5 s
//   frames     eight fast battles at 4x CPU slowdown: the script time of a frame, 99th percentile
//              under 16 ms, and the frames on screen (animation frame intervals): 99th percentile at
//              most 20 ms, none over 50 ms, at least 95 % of the frames that fit shown
//   node       1000 whole headless runs under node on one core, at most 1.6x the native time
//   node tools/web/targets.mjs SITE NODE_BUILD NATIVE_RELEASE
// Prints one line a figure and exits 1 when a target is missed.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { startServer } from "./serve.mjs";
import { launchBrowser, openPhone } from "./browser.mjs";

const [site, nodeBuild, native] = process.argv.slice(2);
if (!site || !nodeBuild || !native) {
  console.error("usage: node tools/web/targets.mjs SITE NODE_BUILD NATIVE_RELEASE");
  process.exit(2);
}
const results = [];
function report(name, value, unit, limit, detail = "") {
  const ok = value <= limit;
  results.push(ok);
  console.log(`${ok ? "ok  " : "MISS"} ${name}: ${value.toFixed(unit === "KB" ? 0 : 3)} ${unit} (target under ${limit} ${unit})${detail ? "  " + detail : ""}`);
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const quantile = (v, q) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.round(q * (s.length - 1)))]; };

// [SECTION] download

let gzip = 0, brotli = 0, raw = 0;
const largest = [];
const compressed = new Map();  // gzip size by the file's path in the site
for (const name of fs.readdirSync(site, { recursive: true })) {
  const file = path.join(site, name);
  if (!fs.statSync(file).isFile()) continue;
  const data = fs.readFileSync(file);
  const g = zlib.gzipSync(data, { level: 9 }).length;
  const b = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  // Pictures are compressed already; a host sends them as they are when that is smaller.
  raw += data.length;
  gzip += Math.min(g, data.length);
  brotli += Math.min(b, data.length);
  largest.push([name, Math.min(g, data.length)]);
  compressed.set(name.split(path.sep).join("/"), Math.min(g, data.length));
}
largest.sort((a, b) => b[1] - a[1]);
report("site, gzip", gzip / 1024, "KB", 1024, `(brotli ${(brotli / 1024).toFixed(0)} KB, raw ${(raw / 1024).toFixed(0)} KB; ` +
  largest.slice(0, 4).map(([n, s]) => `${n} ${(s / 1024).toFixed(0)}`).join(", ") + ")");

// [SECTION] the browser

const server = await startServer(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser();
try {
  const firsts = [];
  for (let i = 0; i < 9; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.setViewport({ width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true });
    await page.goto(base, { waitUntil: "load" });
    await page.waitForFunction(() => window.tavrinelFirstFrame, { timeout: 30000 });
    firsts.push(await page.evaluate(() => window.tavrinelFirstFrame / 1000));  // from the start of navigation
    await context.close();
  }
  report("first frame at 4x slowdown", median(firsts), "s", 0.5, `(median of ${firsts.length}: ${firsts.map((t) => t.toFixed(3)).join(" ")})`);

  // What a first visit downloads from a host that sends no cache headers, until the service worker
  // keeps the whole site: every response, as a host would send it gzipped.
  {
    const from = server.requests.length;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(base, { waitUntil: "load" });
    await page.waitForFunction(() => window.tavrinel && tavrinel.started && tavrinel.warmed, { timeout: 30000 });
    // An install that fails (a file whose contents are not the worker's list's) never gets ready.
    const installed = await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 30000))]));
    await context.close();
    if (!installed) throw new Error("the service worker did not install within 30 s");
    const asked = server.requests.slice(from);
    const wire = asked.reduce((sum, file) => sum + (compressed.get(file === "/" ? "index.html" : file.slice(1)) ?? 0), 0);
    const twice = [...new Set(asked.filter((file, i) => asked.indexOf(file) !== i))];
    report("first visit's download, gzip", wire / 1024, "KB", 1024,
      `(${asked.length} responses; ${twice.length ? "downloaded more than once: " + twice.join(" ") : "each file once"})`);
    if (twice.length) results.push(false);
  }

  // Fast battles with the turns playing by themselves (the desktop's frame bench script), timed
  // frame by frame from the script's end until the battle's buttons go; such a battle lasts under
  // a second, so eight seeds give enough frames for a 99th percentile.
  const script = fs.readFileSync(new URL("../bench/fast-battle.txt", import.meta.url), "utf8");
  const frames = [], parts = [];
  let items = 0, keptItems = 0;
  const seeds = [1, 2, 3, 4, 5, 6, 7, 8];
  const lengths = [];  // each battle's frames, for the frames on screen below
  for (const seed of seeds) {
    const phone = await openPhone(browser, base, { seed, manual: true });
    await phone.play(script, "touch");
    const setting = (name) => phone.page.evaluate((key) => localStorage.getItem(key), `Tavrinel_BattleButton_${name}`);
    if (await setting("Speed") !== "1" || await setting("Autoplay") !== "1" || !/\n {2}BattleButtons at/.test(await phone.dump()))
      throw new Error(`seed ${seed}: tools/bench/fast-battle.txt did not lead into a battle at fast speed on auto-play`);
    const cdp = await phone.page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    const run = await phone.page.evaluate(async () => {
      const times = [], split = [];
      let items = 0, kept = 0;
      for (let i = 0; i < 1800; ++i) {
        const start = performance.now();
        tavrinel.step(1);
        times.push(performance.now() - start);
        split.push(tavrinel.lastStep);
        items += tavrinel.readList().count;
        kept += tavrinel.keptItems;  // painted from the kept picture
        if (i % 5 === 4 && !/\n {2}BattleButtons at/.test(tavrinel.dumpScene())) break;  // the battle is over
        await new Promise((resolve) => requestAnimationFrame(resolve));  // each frame shows, as in play
      }
      return { times, split, items: items / times.length, kept: kept / times.length };
    });
    await phone.close();
    if (run.times.length < 20) throw new Error(`seed ${seed}: the battle lasted only ${run.times.length} frames`);
    lengths.push(run.times.length);
    frames.push(...run.times);
    parts.push(...run.split);
    items += run.items / seeds.length;
    keptItems += run.kept / seeds.length;
  }
  const worst = frames.map((t, i) => [t, i]).sort((a, b) => b[0] - a[0]).slice(0, Math.ceil(frames.length / 100));
  report("fast battle script time p99 at 4x slowdown", quantile(frames, 0.99), "ms", 16,
    `(median ${median(frames).toFixed(2)} ms, max ${Math.max(...frames).toFixed(2)} ms, ${frames.length} frames of ${seeds.length} battles, ` +
    `${items.toFixed(0)} items of which ${keptItems.toFixed(0)} kept; game step and list p99 ` +
    `${quantile(parts.map((p) => p.game), 0.99).toFixed(2)} ms, paint p99 ${quantile(parts.map((p) => p.paint), 0.99).toFixed(2)} ms; ` +
    `worst 1 %: ${worst.map(([t, i]) => `${t.toFixed(1)} (${parts[i].game.toFixed(1)} + ${parts[i].paint.toFixed(1)})`).join(" ")})`);

  // The same battles in the browser's own frames, as a player sees them: the intervals between
  // animation frames, the canvas's rasterising and compositing included, for as long as each battle
  // lasted above. A frame that took longer than its sixtieth of a second leaves out the ones it
  // overran: "shown" is the frames there were of those that fit in the time.
  const intervals = [];
  let shown = 0, fit = 0;
  for (const [k, seed] of seeds.entries()) {
    const phone = await openPhone(browser, base, { seed, manual: true });
    await phone.play(script, "touch");
    const cdp = await phone.page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    const times = await phone.page.evaluate((milliseconds) => new Promise((resolve) => {
      const times = [];
      const record = (now) => {
        times.push(now);
        if (now - times[0] < milliseconds) requestAnimationFrame(record);
        else resolve(times);
      };
      tavrinel.run();
      requestAnimationFrame(record);
    }), lengths[k] * 1000 / 60);
    await phone.close();
    for (let i = 1; i < times.length; ++i) intervals.push(times[i] - times[i - 1]);
    shown += times.length - 1;
    fit += Math.round((times.at(-1) - times[0]) / (1000 / 60));
  }
  const longest = Math.max(...intervals);
  report("fast battle frames on screen, p99 at 4x slowdown", quantile(intervals, 0.99), "ms", 20,
    `(median ${median(intervals).toFixed(1)} ms, p90 ${quantile(intervals, 0.9).toFixed(1)} ms, ${intervals.length} intervals of ${seeds.length} battles)`);
  report("fast battle longest frame on screen at 4x slowdown", longest, "ms", 50);
  const share = 100 * shown / fit;
  results.push(share >= 95);
  console.log(`${share >= 95 ? "ok  " : "MISS"} fast battle frames shown at 4x slowdown: ${share.toFixed(1)} % (${shown} of the ${fit} that fit; target at least 95 %)`);
} finally {
  await browser.close();
  server.close();
}

// [SECTION] node against native

function timed(command, args) {
  const start = process.hrtime.bigint();
  const run = spawnSync(command, args, { encoding: "utf8", maxBuffer: 64 << 20 });
  if (run.status !== 0) throw new Error(`${command} ${args.join(" ")}: ${run.stderr}`);
  return { seconds: Number(process.hrtime.bigint() - start) / 1e9, out: run.stdout };
}
// A thousand runs on one core, both programs pinned to the same one (taskset): unpinned, V8
// compiles the wasm and collects its garbage on other cores, which hides what node costs.
const runCount = 1000;
const runArgs = ["--headless", "--seed", "7", "--runs", String(runCount)];
const core = String(os.cpus().length - 1);
const pinned = (command, args) => timed("taskset", ["-c", core, command, ...args]);
// The two take turns, so that a spell of a slower machine falls on both alike.
const nativeRun = [], nodeRun = [];
for (let i = 0; i < 5; ++i) {
  nativeRun.push(pinned(native, runArgs));
  nodeRun.push(pinned(process.execPath, [nodeBuild, ...runArgs]));
}
if (nativeRun[0].out !== nodeRun[0].out) throw new Error("the node build printed other runs than the native one");
const n = median(nativeRun.map((r) => r.seconds)), w = median(nodeRun.map((r) => r.seconds));
// What starting costs each (node itself, the wasm compiled, the program set up), and the runs past it.
const starts = [0, 1, 2, 3, 4].map(() => [pinned(native, ["--help"]).seconds, pinned(process.execPath, [nodeBuild, "--help"]).seconds]);
const ns = median(starts.map(([s]) => s)), ws = median(starts.map(([, s]) => s));
report(`node / native, ${runCount} headless runs on one core`, w / n, "x", 1.6, `(native ${n.toFixed(2)} s, node ${w.toFixed(2)} s; ` +
  `starting: native ${ns.toFixed(3)} s, node ${ws.toFixed(3)} s; past starting ${((w - ws) / (n - ns)).toFixed(2)}x)`);

process.exit(results.every(Boolean) ? 0 : 1);
