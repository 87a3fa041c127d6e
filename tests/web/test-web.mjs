// The page as a user meets it: opened from its file in headless Chromium, presets chosen through
// its file inputs (a folder, then a zipped pack), converted in each flavour, the zip it offers
// downloaded and read. Every file in it must equal what `morvane-cli convert -r` writes from
// the same inputs, and every preset's status and reason must be the command line's; no request
// may leave the page. It also prints the page's size gzipped and how long the page took on a
// 500-preset pack beside the command line.
// Usage: node tests/web/test-web.mjs PAGE_FOLDER MORVANE_CLI [SCREENSHOT.png]
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(join(root, 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { unzipSync, zipSync } = require('fflate');

const [pageFolder, cliPath, screenshot] = process.argv.slice(2);
if (!cliPath) {
  console.error('usage: node tests/web/test-web.mjs PAGE_FOLDER MORVANE_CLI [SCREENSHOT.png]');
  process.exit(2);
}
const cli = resolve(cliPath);
const pageUrl = pathToFileURL(resolve(pageFolder, 'index.html')).href;
let failures = 0;

function check(condition, what) {
  if (!condition) {
    failures += 1;
    console.error(`FAIL: ${what}`);
  }
}

// Every file under `folder`, by its path relative to it.
function filesUnder(folder, found = new Map(), base = folder) {
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) {
      filesUnder(path, found, base);
    } else {
      found.set(relative(base, path), readFileSync(path));
    }
  }
  return found;
}

// A pack as photographers get them: 500 presets in folders of a zip, made from the examples
// with other titles and values, with a print template (passed over), a preset whose Lua is
// broken (failed) and a member whose name climbs out of the pack (written inside the
// destination all the same) among them.
function makePack(work) {
  const examples = readdirSync(join(root, 'examples')).filter((name) => name.endsWith('.lrtemplate'));
  const files = {};
  for (let index = 0; index < 500; ++index) {
    const example = examples[index % examples.length];
    const text = readFileSync(join(root, 'examples', example), 'utf8')
      .replace(/title = "([^"]*)"/, `title = "$1 ${index}"`)
      .replace(/Exposure = [-0-9.]+/, `Exposure = ${((index % 41) - 20) / 10}`)
      .replace(/Temperature = \d+/, `Temperature = ${3000 + index * 7}`);
    files[`Pack/Folder ${index % 5}/${example.replace('.lrtemplate', '')} ${index}.lrtemplate`] =
      new TextEncoder().encode(text);
  }
  files['Pack/Extras/Print layout.lrtemplate'] = new TextEncoder().encode(
    's = {\n\ttitle = "Print layout",\n\ttype = "Print",\n\tvalue = {\n\t},\n\tversion = 0,\n}\n');
  files['Pack/Extras/Broken.lrtemplate'] = new TextEncoder().encode('s = {\n\ttitle = "Broken",\n\tvalue = {\n');
  files['Pack/../../Outside.lrtemplate'] = files[Object.keys(files)[0]];
  writeFileSync(join(work, 'Generated Pack.zip'), zipSync(files, { level: 6 }));
}

// A pack zipped on Chinese Windows: its names in code page 936, not marked as UTF-8. (Written
// with names of ASCII placeholders, whose bytes are then put in place, as the zip writer marks
// every other name as UTF-8.)
function makeGbkPack(work) {
  const placeholders = [['预设包', 'FOLDER'], ['柔和胶片', 'PRESETNA'], ['冷调', 'COLD']];
  const gbk = new TextDecoder('gbk');
  const files = {};
  const examples = readdirSync(join(root, 'examples')).filter((name) => name.endsWith('.lrtemplate'));
  for (const [index, [, placeholder]] of placeholders.slice(1).entries()) {
    files[`FOLDER/${placeholder}.lrtemplate`] = readFileSync(join(root, 'examples', examples[index]));
  }
  let zip = Buffer.from(zipSync(files));
  for (const [chinese, placeholder] of placeholders) {
    // The GBK bytes of each name, found by decoding two-byte pairs until one gives the character.
    const bytes = [...chinese].flatMap((character) => {
      for (let lead = 0x81; lead <= 0xfe; ++lead) {
        for (let trail = 0x40; trail <= 0xfe; ++trail) {
          if (gbk.decode(Uint8Array.of(lead, trail)) === character) {
            return [lead, trail];
          }
        }
      }
      throw new Error(`${character} is not in GBK`);
    });
    const from = Buffer.from(placeholder);
    const to = Buffer.from(bytes);
    if (from.length !== to.length) {
      throw new Error(`the placeholder for ${chinese} is not as long as its GBK bytes`);
    }
    for (let at = zip.indexOf(from); at >= 0; at = zip.indexOf(from, at + 1)) {
      to.copy(zip, at);
    }
  }
  writeFileSync(join(work, 'Chinese Windows Pack.zip'), zip);
}

// The command line's run: its outputs, its JSON lines, and its whole time in seconds.
function runCli(work, inputs, flavour, output, codePage) {
  const args = ['convert', '-r', '--json', '-o', output, '--mkdir', ...inputs];
  if (codePage) {
    args.splice(1, 0, '--code-page', codePage);
  }
  if (flavour !== 'modern') {
    args.splice(1, 0, '--flavour', flavour);
  }
  const started = process.hrtime.bigint();
  const run = spawnSync(cli, args, { cwd: work, encoding: 'utf8' });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  const lines = run.stdout.split('\n').filter((line) => line.startsWith('{')).map((line) => JSON.parse(line));
  return { files: filesUnder(join(work, output)), lines, seconds, status: run.status };
}

// The page's run: the folders and files chosen in order, the flavour picked, Convert clicked,
// the results table read, and the zip downloaded.
async function runPage(browser, work, choices, flavour, codePage, requests) {
  const page = await browser.newPage({ acceptDownloads: true, locale: 'en-US' });
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => check(false, `the page threw: ${error.message}`));
  await page.goto(pageUrl);
  for (const choice of choices) {
    const path = join(work, choice);
    await page.setInputFiles(statSync(path).isDirectory() ? '#choose-folder' : '#choose-files', path);
  }
  await page.check(`input[name=flavour][value=${flavour}]`);
  await page.setChecked('#code-page', codePage === '936');
  // The converter starts and warms up as the page opens, while a user chooses presets.
  await page.waitForSelector('body[data-engine=ready]', { state: 'attached', timeout: 60000 });
  const started = Date.now();
  await page.click('#convert');
  await page.waitForSelector('#download-zip, #status:has-text("stopped")', { timeout: 300000 });
  const seconds = (Date.now() - started) / 1000;
  const rows = await page.$$eval('#results tbody tr', (trs) => trs.map((tr) => ({
    source: tr.cells[0].textContent,
    status: tr.dataset.status,
    reason: tr.querySelector('.reason')?.textContent ?? null,
  })));
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-zip')]);
  const zipPath = join(work, `page-${flavour}.zip`);
  await download.saveAs(zipPath);
  const files = new Map(Object.entries(unzipSync(readFileSync(zipPath))).map(
    ([path, bytes]) => [path, Buffer.from(bytes)]));
  return { page, rows, files, seconds };
}

function compare(what, cliRun, pageRun) {
  check(cliRun.files.size > 0, `${what}: the command line wrote nothing`);
  check(pageRun.files.size === cliRun.files.size,
    `${what}: the page's zip holds ${pageRun.files.size} files, the command line wrote ${cliRun.files.size}`);
  for (const [path, bytes] of cliRun.files) {
    const pageBytes = pageRun.files.get(path.split('\\').join('/'));
    check(pageBytes !== undefined, `${what}: ${path} is missing from the page's zip`);
    check(pageBytes === undefined || pageBytes.equals(bytes), `${what}: ${path} differs`);
  }
  const cliResults = cliRun.lines.map((line) => ({ source: line.source, status: line.status, reason: line.reason }));
  check(JSON.stringify(pageRun.rows) === JSON.stringify(cliResults),
    `${what}: the statuses and reasons differ\n  page: ${JSON.stringify(pageRun.rows.slice(0, 5))}\n  cli:  ${JSON.stringify(cliResults.slice(0, 5))}`);
}

const work = mkdtempSync(join(tmpdir(), 'morvane-web-'));
try {
  cpSync(join(root, 'examples'), join(work, 'examples'), { recursive: true });
  makePack(work);
  makeGbkPack(work);
  // Camera Raw presets to go back to .lrtemplate: the command line's own outputs.
  runCli(work, ['examples', 'Generated Pack.zip'], 'modern', 'Camera Raw');

  const pageBytes = readdirSync(pageFolder).reduce(
    (sum, name) => sum + gzipSync(readFileSync(join(pageFolder, name)), { level: 9 }).length, 0);
  console.log(`page, gzipped: ${(pageBytes / 1024).toFixed(0)} KB (at most 400 KB)`);
  check(pageBytes <= 400 * 1024, `the page weighs ${pageBytes} bytes gzipped, more than 400 KB`);

  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const requests = [];
  try {
    const runs = [
      ['modern', ['examples', 'Generated Pack.zip']],
      ['new', ['examples', 'Generated Pack.zip']],
      ['old', ['examples', 'Generated Pack.zip']],
      ['modern', ['Camera Raw']],
      ['modern', ['Chinese Windows Pack.zip'], '936'],
    ];
    for (const [index, [flavour, choices, codePage]] of runs.entries()) {
      const what = `${flavour} from ${choices.join(' + ')}${codePage ? ` in code page ${codePage}` : ''}`;
      const cliRun = runCli(work, choices, flavour, `cli-${index}`, codePage);
      const pageRun = await runPage(browser, work, choices, flavour, codePage, requests);
      compare(what, cliRun, pageRun);
      console.log(`${what}: ${pageRun.files.size} files equal; page ${pageRun.seconds.toFixed(2)} s, ` +
        `command line ${cliRun.seconds.toFixed(2)} s (${(pageRun.seconds / cliRun.seconds).toFixed(2)}x, at most 3x)`);
      if (flavour === 'modern' && choices.length === 2) {
        // The same run in Chinese: the summary and the reasons in the page's other language.
        await pageRun.page.click('#language');
        const status = await pageRun.page.textContent('#status');
        check(status.includes('已转换'), `the Chinese summary reads "${status}"`);
        const reasons = await pageRun.page.$$eval('#results .reason', (cells) => cells.map((cell) => cell.textContent));
        check(reasons.some((reason) => /[\u4e00-\u9fff]/.test(reason)), 'no reason is shown in Chinese');
        await pageRun.page.click('#language');
        if (screenshot) {
          await pageRun.page.setViewportSize({ width: 1100, height: 820 });
          await pageRun.page.screenshot({ path: screenshot });
        }
      }
      await pageRun.page.close();
    }
  } finally {
    await browser.close();
  }
  const away = requests.filter((url) => !/^(file|blob|data):/.test(url));
  check(away.length === 0, `requests left the page: ${away.slice(0, 5).join(', ')}`);
} finally {
  rmSync(work, { recursive: true, force: true });
}
if (failures > 0) {
  console.error(`${failures} check(s) failed`);
  process.exit(1);
}
console.log('the page: every check passed');
