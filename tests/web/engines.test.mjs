// The site in each browser engine a phone may run, Chromium, WebKit (every iPhone's) and Firefox:
// it loads and paints its first frame, plays a shop turn and its battle to the result through the
// engine's own pointer input, goes back to the shop, and ends in the scene the desktop ends in for
// the same seed and input. Chromium plays by touch and by mouse; Firefox's and WebKit's drivers
// give the page no touch events here, so they play by mouse.
//   SITE=build-web/site NATIVE=path/to/tavrinel node --test tests/web/
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../tools/web/serve.mjs";
import { launchBrowser, openPhone } from "../../tools/web/browser.mjs";
import { desktopDump, desktopSkip } from "./desktop.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.SITE;
const seed = 3;
const turn = fs.readFileSync(path.join(here, "turn.script"), "utf8");
const back = "tap 640 106          # Continue\nwait 3\n";

const engines = [
  { engine: "chromium", by: ["touch", "mouse"] },
  { engine: "firefox", by: ["mouse"] },
  { engine: "webkit", by: ["mouse"] },
];

for (const { engine, by } of engines) {
  describe(`the site in ${engine}`, { skip: (!site && "SITE not set") || desktopSkip }, () => {
    let server, browser, base;
    before(async () => {
      server = await startServer(site);
      base = `http://127.0.0.1:${server.address().port}/`;
      browser = await launchBrowser(engine);
    });
    after(async () => {
      await browser?.close();
      server?.close();
    });

    for (const input of by) {
      test(`a shop turn and its battle played by ${input}, and back in the shop, end in the desktop's scene`, async () => {
        const want = desktopDump(turn + back, seed);
        const phone = await openPhone(browser, base, { seed, manual: true });
        try {
          assert.ok(await phone.evaluate(() => window.tavrinelFirstFrame > 0), "the first frame was painted");
          await phone.play(turn, input);
          assert.match(await phone.dump(), /Title at .* text "(Defeat|Victory|Draw)/, "the battle has ended");
          await phone.play(back, input);
          const dump = await phone.dump();
          assert.match(dump, /^ShopBoard /m, "back in the shop");
          assert.equal(dump, await want);
        } finally {
          await phone.close();
        }
      });
    }
  });
}
