// The desktop's scene dump for a script and seed, played by its own mouse path: what the browser
// runs must end in. Each script and seed runs once for all the tests that ask.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export const native = process.env.NATIVE;
export const desktopSkip = (!native || !process.env.DISPLAY) && "needs NATIVE and a DISPLAY for the desktop run";

const runs = new Map();
export function desktopDump(script, seed) {
  const key = `${seed}\n${script}`;
  if (!runs.has(key)) runs.set(key, new Promise((resolve, reject) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tavrinel-script-"));
    const file = path.join(folder, "turn.script");
    fs.writeFileSync(file, script);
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
  }));
  return runs.get(key);
}
