// Writes the site's service worker from its template: every file in the site with the SHA-256 of
// its contents, and a version made from them, so a new build replaces the cache once and an
// unchanged one keeps it.
//   node tools/web/service-worker.mjs TEMPLATE SITE_FOLDER
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const [template, site] = process.argv.slice(2);
const files = {};
for (const name of fs.readdirSync(site, { recursive: true }).sort()) {
  const file = path.join(site, name);
  if (!fs.statSync(file).isFile() || name === "sw.js") continue;
  files[name.split(path.sep).join("/")] = crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex");
}
const version = crypto.createHash("sha256").update(JSON.stringify(files)).digest("hex").slice(0, 16);
const text = fs.readFileSync(template, "utf8")
  .replace("@VERSION@", "tavrinel-" + version)
  .replace("@FILES@", JSON.stringify(files, null, 1));
fs.writeFileSync(path.join(site, "sw.js"), text);
