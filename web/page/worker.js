// The page's worker: it puts the files the user chose into the engine's own file system, runs
// the batch over them, and zips what the batch wrote. The engine tells the page what became of
// each preset as it goes; the page stays responsive, for all of this runs here.
'use strict';

const inputFolder = '/in';
const outputFolder = '/out';

let engine = null;
// While the engine warms up, what it tells is for no one.
let warming = false;

// A small develop preset, converted a few hundred times when the page opens: WebAssembly runs
// its first calls with quickly made code, and makes the code that runs often faster in the
// background; warmed this way, the user's own batch runs at full speed from its first preset.
const warmUpPreset = `s = {
\ttitle = "Warm-up",
\ttype = "Develop",
\tvalue = {
\t\tsettings = {
\t\t\tClarity = 15,
\t\t\tContrast = 20,
\t\t\tExposure = 0.25,
\t\t\tProcessVersion = "5.7",
\t\t\tTemperature = 6350,
\t\t\tToneCurve = { 0, 0, 64, 56, 128, 128, 192, 200, 255, 255 },
\t\t\tWhiteBalance = "Custom",
\t\t},
\t\tuuid = "0B6F4E52-3C1D-4F2A-9E8B-7A6C5D4E3F21",
\t},
\tversion = 0,
}
`;

// The engine's WebAssembly travels gzipped in base64 (morvaneEngineWasm), so that the page
// opened from a file needs to fetch nothing; the browser inflates it.
async function startEngine() {
  const packed = Uint8Array.from(atob(morvaneEngineWasm), (c) => c.charCodeAt(0));
  const inflated = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  const wasmBinary = await new Response(inflated).arrayBuffer();
  return MorvaneEngine({
    wasmBinary,
    tell: (kind, json) => warming || postMessage({ kind, event: JSON.parse(json) }),
    print: () => {},
    printErr: () => {},
  });
}

function removeTree(fs, path) {
  if (!fs.analyzePath(path).exists) {
    return;
  }
  for (const name of fs.readdir(path)) {
    if (name === '.' || name === '..') {
      continue;
    }
    const child = `${path}/${name}`;
    if (fs.isDir(fs.stat(child).mode)) {
      removeTree(fs, child);
    } else {
      fs.unlink(child);
    }
  }
  fs.rmdir(path);
}

// Writes `bytes` at `path` under the input folder, making its folders (those `made` already
// are not looked for again).
function stage(fs, made, path, bytes) {
  let folder = inputFolder;
  const parts = path.split('/');
  for (const part of parts.slice(0, -1)) {
    folder += `/${part}`;
    if (!made.has(folder)) {
      made.add(folder);
      if (!fs.analyzePath(folder).exists) {
        fs.mkdir(folder);
      }
    }
  }
  fs.writeFile(`${folder}/${parts[parts.length - 1]}`, bytes);
}

// Every file under `folder`, by its path relative to it, in the order the folders list them.
function filesUnder(fs, folder, prefix = '', found = []) {
  for (const name of fs.readdir(folder).sort()) {
    if (name === '.' || name === '..') {
      continue;
    }
    const path = `${folder}/${name}`;
    if (fs.isDir(fs.stat(path).mode)) {
      filesUnder(fs, path, `${prefix}${name}/`, found);
    } else {
      found.push([`${prefix}${name}`, fs.readFile(path)]);
    }
  }
  return found;
}

// Converts `inputs` into `destination` for nothing but the practice.
function convertQuietly(started, inputs, flavour, destination) {
  started.FS.mkdir(destination);
  warming = true;
  try {
    started.ccall('morvane_convert', null, ['string'], [
      JSON.stringify({ inputs, flavour, destination }),
    ]);
  } finally {
    warming = false;
  }
}

// Each road once: the modern output, the templates, and back from Camera Raw's .xmp (the
// modern outputs themselves).
function warmUp(started) {
  const fs = started.FS;
  fs.mkdir('/warm-up');
  fs.mkdir('/warm-up/in');
  for (let index = 0; index < 150; ++index) {
    fs.writeFile(`/warm-up/in/${index}.lrtemplate`, warmUpPreset);
  }
  try {
    convertQuietly(started, ['/warm-up/in'], 'modern', '/warm-up/modern');
    convertQuietly(started, ['/warm-up/in'], 'old', '/warm-up/old');
    convertQuietly(started, ['/warm-up/modern'], 'modern', '/warm-up/back');
  } finally {
    removeTree(fs, '/warm-up');
  }
}

// A request: { files: [{ path, file }], inputs: [path], flavour, codePage }, each file a File
// the user chose, read here; codePage "936" for names and texts from Chinese Windows. The answer, after the
// engine's own events: { kind: 'written', files: [path], zip, single }. A request of nothing
// ({}) only starts the engine, as the page does when it opens, so that the first conversion
// does not wait for it.
onmessage = async ({ data }) => {
  try {
    if (engine === null) {
      engine = await startEngine();
      warmUp(engine);
      postMessage({ kind: 'ready', event: {} });
    }
    if (!data.files) {
      return;
    }
    const fs = engine.FS;
    // What the last run staged and wrote goes; the folder it ran in can go only once left.
    fs.chdir('/');
    removeTree(fs, inputFolder);
    removeTree(fs, outputFolder);
    fs.mkdir(inputFolder);
    fs.mkdir(outputFolder);
    // Read all at once: each read waits on the browser, and many wait together.
    const contents = await Promise.all(data.files.map(({ file }) => file.arrayBuffer()));
    const made = new Set();
    data.files.forEach(({ path }, index) => stage(fs, made, path, new Uint8Array(contents[index])));
    // The inputs are named as the user chose them, relative to the folder that holds them.
    fs.chdir(inputFolder);
    engine.ccall('morvane_convert', null, ['string'], [
      JSON.stringify({
        inputs: data.inputs,
        flavour: data.flavour,
        codePage: data.codePage,
        destination: outputFolder,
      }),
    ]);
    const written = filesUnder(fs, outputFolder);
    // Stored, not deflated: presets are small, the zip never leaves the computer, and deflating
    // in JavaScript would take longer than the conversion.
    const entries = Object.fromEntries(written.map(([path, bytes]) => [path, [bytes, { level: 0 }]]));
    const zip = written.length > 0 ? fflate.zipSync(entries) : null;
    const single = written.length === 1 ? written[0][1] : null;
    const transfer = [zip, single].filter((part) => part !== null).map((part) => part.buffer);
    postMessage(
      { kind: 'written', event: { files: written.map(([path]) => path), zip, single } },
      transfer.filter((buffer, index) => transfer.indexOf(buffer) === index),
    );
  } catch (error) {
    postMessage({ kind: 'stopped', event: { reason: { en: String(error), zh: String(error) } } });
  }
};
