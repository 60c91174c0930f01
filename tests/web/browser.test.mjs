// The site in Debian's headless Chromium on a phone's screen (landscape 915 x 412 CSS pixels, pixel
// ratio 2.6, touch): played by the browser's own touch input it must end in the same scene as the
// desktop does for the same seed and input; preferences survive a reload; a second visit starts
// with no network.
//   SITE=build-web/site NATIVE=path/to/tavrinel node --test tests/web/
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../tools/web/serve.mjs";
import { launchBrowser, openPhone } from "../../tools/web/browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.SITE;
const native = process.env.NATIVE;
const turnScript = fs.readFileSync(path.join(here, "turn.script"), "utf8");
const seed = 3;

describe("the site in a phone's browser", { skip: !site && "SITE not set" }, () => {
  let server, browser, base;
  before(async () => {
    server = await startServer(site);
    base = `http://127.0.0.1:${server.address().port}/`;
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  // The desktop's dump of the same script and seed, played by its own mouse path; it runs once,
  // beside the browser runs.
  let desktop;
  function desktopDump() {
    desktop ??= new Promise((resolve, reject) => {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tavrinel-script-"));
      const file = path.join(folder, "turn.script");
      fs.writeFileSync(file, turnScript);
      const child = spawn(native, ["--script", file, "--seed", String(seed), "--dump-scene"], {
        env: { ...process.env, SDL_AUDIODRIVER: "dummy" }, stdio: ["ignore", "pipe", "pipe"],
      });
      let out = "", err = "";
      child.stdout.on("data", (d) => { out += d; });
      child.stderr.on("data", (d) => { err += d; });
      child.on("error", reject);
      child.on("close", (status) => {
        fs.rmSync(folder, { recursive: true, force: true });
        if (status === 0) resolve(out);
        else reject(new Error(`the desktop run failed (${status}): ${err}`));
      });
    });
    return desktop;
  }
  const desktopSkip = (!native || !process.env.DISPLAY) && "needs NATIVE and a DISPLAY for the desktop run";

  for (const by of ["touch", "mouse"]) {
    test(`a shop turn and its battle played by ${by} end in the desktop's scene`, { skip: desktopSkip }, async () => {
      const want = desktopDump();
      const phone = await openPhone(browser, base, { seed, manual: true });
      try {
        await phone.play(turnScript, by);
        const dump = await phone.dump();
        assert.match(dump, /Title at .* text "(Defeat|Victory|Draw)/, "the battle has ended");
        assert.equal(dump, await want);
      } finally {
        await phone.close();
      }
    });
  }

  // A buy is a press on an offer, a drag up to a team cell and a release there. With the y axis
  // flipped the press lands on the team row (empty) and nothing is bought; without moves the
  // release lands where the press began and the offer goes back.
  test("a touch drag buys a unit, where a tap at either end or a mirrored drag does not", async () => {
    const cases = [
      { name: "drag up", lines: "drag 150 238 150 504 0.4", spent: 3 },
      { name: "mirrored drag", lines: "drag 150 482 150 216 0.4", spent: 0 },
      { name: "tap on the offer", lines: "tap 150 238", spent: 0 },
      { name: "press and release without moves", lines: "press 150 238\nrelease 150 504", spent: 0 },
    ];
    for (const c of cases) {
      const phone = await openPhone(browser, base, { seed, manual: true });
      try {
        await phone.play("wait 0.5\ntap 640 360\nwait 3", "touch");
        const before = coins(await phone.dump());
        await phone.play(c.lines + "\nwait 1", "touch");
        assert.equal(before - coins(await phone.dump()), c.spent, c.name);
      } finally {
        await phone.close();
      }
    }
  });

  test("the battle switches a player sets survive a reload", async () => {
    const toBattle = "wait 0.5\ntap 640 360\nwait 3\ndrag 150 238 150 504 0.4\nwait 1\ntap 1090 58\nwait 3";
    const fast = "tap 640 62        # Fast\nwait 0.5";
    const storedSpeed = () => phone.page.evaluate(() => localStorage.getItem("Tavrinel_BattleButton_Speed"));
    const phone = await openPhone(browser, base, { seed, manual: true });
    try {
      await phone.play(toBattle, "touch");
      assert.equal(await storedSpeed(), null);
      await phone.play(fast, "touch");
      assert.equal(await storedSpeed(), "1");
      await phone.reload();
      assert.equal(await storedSpeed(), "1");
      // The game took the stored state: the same tap now switches fast play off.
      await phone.play(toBattle + "\n" + fast, "touch");
      assert.equal(await storedSpeed(), "0");
    } finally {
      await phone.close();
    }
  });

  test("after one visit the site starts with no network", async () => {
    const phone = await openPhone(browser, base, { manual: false });
    try {
      // Ready once the worker is active, which it becomes only after every file is in its cache.
      await phone.page.evaluate(async () => { await navigator.serviceWorker.ready; });
      await phone.page.setOfflineMode(true);
      await phone.reload({ manual: false });
      assert.ok(await phone.page.evaluate(() => window.tavrinelFirstFrame > 0), "a frame was painted offline");
      assert.match(await phone.dump(), /PlayButton/);
    } finally {
      await phone.close();
    }
  });
});

function coins(dump) {
  const match = dump.match(/^ {6}Count at .* text "(\d+)"/m);
  assert.ok(match, "the coin count shows");
  return Number(match[1]);
}

// The lines of one object's subtree in a scene dump.
function panel(dump, name) {
  const lines = dump.split("\n");
  const start = lines.findIndex((line) => line.trimStart().startsWith(name + " "));
  assert.ok(start >= 0, `${name} is in the scene`);
  const depth = lines[start].search(/\S/);
  const end = lines.findIndex((line, i) => i > start && line.search(/\S/) <= depth);
  return lines.slice(start, end < 0 ? undefined : end).join("\n");
}
