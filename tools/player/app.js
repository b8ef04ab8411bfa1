// The lesson player. The program hands it the course (configuration and lesson.json) through the
// web channel object "jsBridge", turns its pages (301), passes other members' choices (702) and
// plays its sounds. Lesson data is text and relative file names only: nothing in it is run or
// parsed as markup, and nothing outside the lesson's folder is loaded.
(function () {
  'use strict';

  var bridge = null;
  var pages = [];
  var lessonBase = '';       // URL of the lesson folder, relative to this page
  var lessonFolder = '';     // the same as a file path relative to the player folder (for sounds)
  var current = -1;
  var chosen = {};           // page index -> choice index
  var playingId = '';

  function call(name, param, done) {
    if (!bridge) return;
    bridge.callHandler(name, param, done || function () {});
  }

  function log(text) {
    call('h5Log', String(text));
  }

  // A lesson's file name: relative, no scheme, no "..", no empty or "." steps. Null otherwise.
  function safeParts(path) {
    if (typeof path !== 'string' || path === '' || path.length > 512) return null;
    if (/^[A-Za-z][A-Za-z0-9+.\-]*:/.test(path) || /[\\?#\u0000-\u001f]/.test(path)) return null;
    var parts = path.split('/');
    for (var i = 0; i < parts.length; ++i) {
      if (parts[i] === '' || parts[i] === '.' || parts[i] === '..') return null;
    }
    return parts;
  }

  function fileUrl(path) {
    var parts = safeParts(path);
    if (!parts) return null;
    return lessonBase + parts.map(encodeURIComponent).join('/');
  }

  function soundPath(path) {
    var parts = safeParts(path);
    return parts ? lessonFolder + parts.join('/') : null;
  }

  function isIndex(value, count) {
    return typeof value === 'number' && Math.floor(value) === value && value >= 0 && value < count;
  }

  function text(value) {
    return typeof value === 'string' ? value : '';
  }

  function renderChoices() {
    var box = document.getElementById('choices');
    var buttons = box.children;
    for (var i = 0; i < buttons.length; ++i) {
      buttons[i].classList.toggle('chosen', chosen[current] === i);
    }
  }

  function choose(index) {
    chosen[current] = index;
    renderChoices();
    call('TesselSignalCalled', JSON.stringify({ type: 702, data: { page: current, choice: index } }));
  }

  function updateSoundButton() {
    var button = document.getElementById('sound');
    button.classList.toggle('playing', playingId !== '' && playingId === button.dataset.id);
  }

  function showPage(index) {
    if (!isIndex(index, pages.length)) return;
    current = index;
    var page = pages[index] || {};
    var stage = document.getElementById('stage');
    stage.dataset.page = String(index);
    document.getElementById('title').textContent = text(page.title);
    document.getElementById('text').textContent = text(page.text);
    document.getElementById('status').textContent = (index + 1) + ' / ' + pages.length;

    var picture = document.getElementById('picture');
    var image = fileUrl(page.image);
    if (image) picture.setAttribute('src', image);
    else picture.removeAttribute('src');
    if (page.image !== undefined && !image) log('image refused on page ' + index);

    var box = document.getElementById('choices');
    while (box.firstChild) box.removeChild(box.firstChild);
    var choices = Array.isArray(page.choices) ? page.choices : [];
    choices.forEach(function (choice, i) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = text(choice);
      button.style.left = (35 * i) + '%';
      button.addEventListener('click', function () { choose(i); });
      box.appendChild(button);
    });
    renderChoices();

    var sound = document.getElementById('sound');
    var path = soundPath(page.sound);
    if (page.sound !== undefined && !path) log('sound refused on page ' + index);
    sound.hidden = !path;
    sound.dataset.id = path ? 'page-' + index : '';
    sound.dataset.url = path || '';
    updateSoundButton();
  }

  function toggleSound() {
    var button = document.getElementById('sound');
    if (!button.dataset.url) return;
    var request = { id: button.dataset.id, url: button.dataset.url, native_type: 1 };
    if (playingId === button.dataset.id) {
      call('stopAudio', request);
    } else {
      playingId = button.dataset.id;
      updateSoundButton();
      call('playAudio', request);
    }
  }

  // Program to page: an in-class message as JSON text.
  window.TesselSignalCall = function (message) {
    var parsed;
    try {
      parsed = JSON.parse(message);
    } catch (e) {
      log('TesselSignalCall: no JSON');
      return;
    }
    if (!parsed || typeof parsed !== 'object') return;
    var data = parsed.data && typeof parsed.data === 'object' ? parsed.data : {};
    if (parsed.type === 301) {
      showPage(data.prePage);
    } else if (parsed.type === 702) {
      var page = isIndex(data.page, pages.length) ? data.page : data.prePage;
      if (!isIndex(page, pages.length)) return;
      var count = Array.isArray(pages[page].choices) ? pages[page].choices.length : 0;
      if (!isIndex(data.choice, count)) return;
      chosen[page] = data.choice;
      if (page === current) renderChoices();
    }
  };

  // Program to page: the sound of that id ended or was stopped.
  window.TesselAudioCallback = function (id) {
    if (id === playingId) playingId = '';
    updateSoundButton();
  };

  function preload(done) {
    var urls = [];
    pages.forEach(function (page) {
      var url = page && fileUrl(page.image);
      if (url) urls.push(url);
    });
    var left = urls.length;
    if (left === 0) {
      done();
      return;
    }
    urls.forEach(function (url) {
      var image = new Image();
      image.onload = image.onerror = function () {
        if (--left === 0) done();
      };
      image.src = url;
    });
  }

  function start(courseText) {
    var course;
    try {
      course = JSON.parse(courseText);
    } catch (e) {
      course = null;
    }
    var configuration = course && course.configuration ? course.configuration : {};
    var data = course && course.data && typeof course.data === 'object' ? course.data : {};
    var mid = text(configuration.web_materials);
    if (mid === '' || mid === '.' || mid === '..' || /[\/\\]/.test(mid)) {
      log('no lesson folder');
      mid = '';
    }
    lessonBase = '../class/' + encodeURIComponent(mid) + '/';
    lessonFolder = '../class/' + mid + '/';
    var items = data.pages && Array.isArray(data.pages.items) ? data.pages.items : [];
    pages = mid === '' ? [] : items.map(function (item) { return item && typeof item === 'object' ? item : {}; });
    log('lesson ' + mid + ': ' + pages.length + ' pages');
    preload(function () {
      if (current < 0) showPage(0);
      call('TesselResourceLoadFinished', '');
    });
  }

  function connect() {
    document.getElementById('sound').addEventListener('click', toggleSound);
    if (typeof QWebChannel === 'undefined' || typeof qt === 'undefined') {
      document.getElementById('status').textContent = 'No channel to the program';
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.jsBridge;
      call('TesselLoadJson', '', start);
    });
  }

  document.addEventListener('DOMContentLoaded', connect);
})();
