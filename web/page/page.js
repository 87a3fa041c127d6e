// The page: what the user chose, the flavour, the conversion run in the worker, and what became
// of each preset. The rules (what is a preset, what is passed over, where each output goes)
// are the engine's; this file only shows them.
'use strict';

const $ = (id) => document.getElementById(id);

// The files chosen, by their path as the inputs hold them ("pack.zip", "Folder/a.lrtemplate"),
// and the inputs (a file's or a folder's name) in the order they were chosen. A path chosen
// again replaces the file chosen before.
const chosen = { files: new Map(), inputs: [] };
let language = navigator.languages.some((tag) => tag.toLowerCase().startsWith('zh')) ? 'zh' : 'en';
let worker = null;
let run = null;
let downloads = [];

const words = () => pageStrings[language];

function showWords() {
  const w = words();
  document.documentElement.lang = language === 'zh' ? 'zh-CN' : 'en';
  document.title = w.title;
  for (const [id, key] of [['title', 'title'], ['lead', 'lead'], ['private', 'private'],
    ['drop-text', 'drop'], ['choose-files-text', 'chooseFiles'], ['choose-folder-text', 'chooseFolder'],
    ['clear', 'clear'], ['flavour-text', 'flavour'], ['modern-text', 'modern'], ['new-text', 'newer'],
    ['old-text', 'older'], ['xmp-note', 'xmpNote'], ['code-page-text', 'codePage'],
    ['convert', 'convert'], ['stop', 'stop'],
    ['preset-head', 'preset'], ['result-head', 'result'], ['output-head', 'output'],
    ['language', 'language']]) {
    $(id).textContent = w[key];
  }
  showChosen();
  if (run !== null) {
    showRun();
  }
}

function showChosen() {
  const w = words();
  $('chosen').textContent = chosen.inputs.length === 0 ? w.nothingChosen
    : w.chosen(chosen.files.size, chosen.inputs.length);
  $('clear').hidden = chosen.inputs.length === 0;
  $('convert').disabled = chosen.inputs.length === 0 || (run !== null && !run.finished);
}

function choose(path, file) {
  const input = path.split('/')[0];
  if (!chosen.inputs.includes(input)) {
    chosen.inputs.push(input);
  }
  chosen.files.set(path, file);
}

// A folder dropped: every file in its tree, by its path from the folder's own name.
async function chooseEntry(entry, path) {
  if (entry.isFile) {
    const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
    choose(path, file);
    return;
  }
  const reader = entry.createReader();
  for (;;) {
    const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (batch.length === 0) {
      return;
    }
    for (const child of batch) {
      await chooseEntry(child, `${path}/${child.name}`);
    }
  }
}

$('choose-files').addEventListener('change', (event) => {
  for (const file of event.target.files) {
    choose(file.name, file);
  }
  event.target.value = '';
  showChosen();
});

$('choose-folder').addEventListener('change', (event) => {
  for (const file of event.target.files) {
    choose(file.webkitRelativePath || file.name, file);
  }
  event.target.value = '';
  showChosen();
});

const drop = $('drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', async (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  const entries = [...event.dataTransfer.items]
    .map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null));
  if (entries.every((entry) => entry !== null)) {
    for (const entry of entries) {
      await chooseEntry(entry, entry.name);
    }
  } else {
    for (const file of event.dataTransfer.files) {
      choose(file.name, file);
    }
  }
  showChosen();
});

$('clear').addEventListener('click', () => {
  chosen.files.clear();
  chosen.inputs = [];
  showChosen();
});

$('language').addEventListener('click', () => {
  language = language === 'zh' ? 'en' : 'zh';
  // A Chinese reader's packs most often come from Chinese Windows, whose zips name their files in
// code page 936, as morvane-cli.exe reads them there.
$('code-page').checked = language === 'zh';
showWords();
// The converter starts while the user chooses presets.
worker = startWorker();
worker.postMessage({});
});

function startWorker() {
  const blob = new Blob([`(${morvaneWorker.toString()})();`], { type: 'text/javascript' });
  const url = URL.createObjectURL(blob);
  const started = new Worker(url);
  URL.revokeObjectURL(url);
  started.onmessage = ({ data }) => heard(data.kind, data.event);
  started.onerror = (event) => heard('stopped', { reason: { en: event.message, zh: event.message } });
  return started;
}

function inBoth(message) {
  return message === null || message === undefined ? '' : message[language] || message.en;
}

function heard(kind, event) {
  if (kind === 'ready') {
    document.body.dataset.engine = 'ready';
    return;
  }
  if (run === null) {
    return;
  }
  switch (kind) {
    case 'gathered':
      run.total = event.presets;
      run.failures.push(...event.failures);
      run.turnedBack = event.turnedBack;
      break;
    case 'heard':
      run.results.push(event);
      break;
    case 'warned':
      // Told before the preset's own result, and shown with it.
      run.warnings.set(event.source, [...(run.warnings.get(event.source) || []), event.warning]);
      break;
    case 'finished':
      run.counts = event;
      break;
    case 'written':
      run.written = event;
      run.finished = true;
      break;
    case 'stopped':
      run.stoppedBy = event.reason;
      run.finished = true;
      break;
    default:
      break;
  }
  scheduleShowRun();
}

let showPending = false;
function scheduleShowRun() {
  if (!showPending) {
    showPending = true;
    requestAnimationFrame(() => {
      showPending = false;
      showRun();
    });
  }
}

function row(result) {
  const w = words();
  const tr = document.createElement('tr');
  tr.dataset.status = result.status;
  const source = document.createElement('td');
  source.textContent = result.source;
  const outcome = document.createElement('td');
  outcome.className = result.status;
  outcome.textContent = w.status[result.status] || result.status;
  if (result.reason) {
    const reason = document.createElement('small');
    reason.className = 'reason';
    reason.textContent = inBoth(result.reason);
    outcome.append(reason);
  }
  for (const warning of run.warnings.get(result.source) || []) {
    const warned = document.createElement('small');
    warned.className = 'warning';
    warned.textContent = inBoth(warning);
    outcome.append(warned);
  }
  if (result.leftBehind && result.leftBehind.length > 0) {
    const left = document.createElement('small');
    left.className = 'left-behind';
    left.textContent = `${w.leftBehind}${result.leftBehind.map(inBoth).join(w.listSeparator)}`;
    outcome.append(left);
  }
  const output = document.createElement('td');
  output.textContent = result.output ? result.output.replace(/^\/out\//, '') : '';
  tr.append(source, outcome, output);
  return tr;
}

function showRun() {
  const w = words();
  const progress = $('progress');
  progress.hidden = run.finished || run.total === 0;
  progress.max = Math.max(run.total, 1);
  progress.value = run.results.length;
  const lines = [];
  if (run.turnedBack) {
    lines.push(w.turnedBack);
  }
  for (const failure of run.failures) {
    lines.push(inBoth(failure));
  }
  if (run.cancelled) {
    lines.push(w.stopped);
  } else if (run.stoppedBy) {
    lines.push(w.failedBatch + inBoth(run.stoppedBy));
  } else if (run.counts) {
    lines.push(run.total === 0 ? w.noPreset : w.summary(run.counts));
  } else if (run.total > 0) {
    lines.push(w.progress(run.results.length, run.total));
  } else {
    lines.push(run.started ? w.starting : w.reading);
  }
  $('status').textContent = lines.join('\n');
  const table = $('results');
  const body = table.tBodies[0];
  // Rows are added as presets are heard of, and all made again when the language changes.
  if (body.dataset.language !== language) {
    body.replaceChildren();
    body.dataset.language = language;
  }
  const rows = [];
  for (let index = body.rows.length; index < run.results.length; ++index) {
    rows.push(row(run.results[index]));
  }
  body.append(...rows);
  table.hidden = run.results.length === 0;
  $('stop').hidden = run.finished;
  showDownloads();
  showChosen();
}

function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function showDownloads() {
  const w = words();
  const place = $('downloads');
  place.replaceChildren();
  if (!run.written || run.written.files.length === 0) {
    return;
  }
  const { files, zip, single } = run.written;
  const zipButton = document.createElement('button');
  zipButton.id = 'download-zip';
  zipButton.type = 'button';
  zipButton.className = 'primary';
  zipButton.textContent = w.downloadZip(files.length);
  zipButton.addEventListener('click', () => download('morvane-presets.zip', zip, 'application/zip'));
  place.append(zipButton);
  if (single) {
    const name = files[0].split('/').pop();
    const oneButton = document.createElement('button');
    oneButton.id = 'download-one';
    oneButton.type = 'button';
    oneButton.textContent = w.downloadOne(name);
    oneButton.addEventListener('click', () => download(name, single, 'application/octet-stream'));
    place.append(oneButton);
  }
}

$('convert').addEventListener('click', () => {
  run = { total: 0, results: [], warnings: new Map(), failures: [], counts: null, written: null,
    stoppedBy: null, turnedBack: false, finished: false, started: false, cancelled: false };
  $('results').tBodies[0].replaceChildren();
  showRun();
  // The files go to the worker as they are; it reads them.
  const files = [...chosen.files].map(([path, file]) => ({ path, file }));
  worker = worker || startWorker();
  run.started = true;
  showRun();
  worker.postMessage({
    files,
    inputs: [...chosen.inputs],
    flavour: document.querySelector('input[name=flavour]:checked').value,
    codePage: $('code-page').checked ? '936' : '',
  });
});

// The engine runs to the end of a batch once begun: stopping ends its worker, and what it
// had written (in its own memory) goes with it.
$('stop').addEventListener('click', () => {
  if (worker !== null) {
    worker.terminate();
    worker = null;
  }
  run.cancelled = true;
  run.results = [];
  run.finished = true;
  $('results').tBodies[0].replaceChildren();
  showRun();
});

// A Chinese reader's packs most often come from Chinese Windows, whose zips name their files in
// code page 936, as morvane-cli.exe reads them there.
$('code-page').checked = language === 'zh';
showWords();
// The converter starts while the user chooses presets.
worker = startWorker();
worker.postMessage({});
