// The academy in the real window against a loopback service, signed out: the
// library lists the books and reads a chapter in both versions, a preview
// lesson plays through the zuvo-media scheme from the documentation host (a
// loopback TLS server reached through the test build's host mapping), and a
// news article opens. Each tab is photographed at 1440 × 900.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { SHOTS, pageHelpers, photograph, serveJson, startApp, windowOf } from './harness.mjs';
import { makeCertificates, makeClip, serveVideo } from './video_host.mjs';

const VIDEO_PATH = '/app/video/courses/academy-7.webm';
const WINDOW = 2_097_152;

let dir;
let videoHost;
const hostRequests = [];

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'zuvo-academy-'));
  const clip = join(dir, 'lesson.webm');
  makeClip(clip, 50);
  makeCertificates(dir);
  videoHost = await serveVideo(readFileSync(clip), { key: readFileSync(join(dir, 'host.key')), cert: readFileSync(join(dir, 'host.pem')) }, VIDEO_PATH, hostRequests);
});

after(() => {
  videoHost?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

const chapter = (id, chapterNumber, fileAvailable) => ({ id, bookId: 1, chapterNumber, chapterName: `第${chapterNumber}章`, requiredMemberLevel: 0, fileAvailable });
const BOOK = { id: 1, title: '周易本义', description: '朱熹注', category: 'classics', coverImage: null, isRecommended: true, totalChapters: 2 };
const COURSE = { id: 31, title: '八字入门', subtitle: '从四柱开始', instructor: '林老师', totalLessons: 1, requiredMemberLevel: 1, category: { name: '入门' } };
const LESSON = { id: 7, courseId: 31, lessonNumber: 1, title: '认识天干', description: '免费的一课', requiredMemberLevel: 0, isFreePreview: true, isFree: false };
const ARTICLE = { id: 41, title: '学院开课', authorName: '编辑部', publishedAt: '2024-03-05T08:00:00Z', isPinned: 0 };

/** The service's academy and news routes; the lesson's preview lookup names the documentation host. */
function academyService() {
  const ok = (data) => [200, { error: 0, data }];
  const routes = {
    '/v1/academy/categories': () => ok([{ key: 'classics', name: '经典', description: '古籍' }]),
    '/v1/academy/books': () => ok({ books: [BOOK, { ...BOOK, id: 2, title: '滴天髓' }], pagination: { hasMore: false, lastId: 2, total: 2 } }),
    '/v1/academy/books/1': () => ok(BOOK),
    '/v1/academy/books/1/chapters': () => ok({ chapters: [chapter(11, 1, true), chapter(12, 2, false)], pagination: { hasMore: false, total: 2 } }),
    '/v1/academy/chapters/11/content': () =>
      ok({ chapter: chapter(11, 1, true), content: '译文开头 ![插图](https://docs.tevrando.com/a.png) 译文结尾', originalContent: '原文内容' }),
    '/v1/academy/courses/categories': () => ok([{ id: 7, key: 'basics', name: '入门' }]),
    '/v1/academy/courses': () => ok({ courses: [COURSE], pagination: { hasMore: false, lastId: 31 } }),
    '/v1/academy/courses/31': () => ok(COURSE),
    '/v1/academy/courses/31/lessons': () => ok({ lessons: [LESSON], pagination: { hasMore: false, lastId: 7 } }),
    '/v1/academy/lessons/7/preview-video': () => ok({ hasAccess: true, videoUrl: `https://docs.tevrando.com${VIDEO_PATH}` }),
    '/v1/news/categories': () => ok([{ id: 1, slug: 'events', name: '活动' }]),
    '/v1/news/articles': () => ok({ articles: [ARTICLE], pagination: { hasMore: false, lastId: 41 } }),
    '/v1/news/articles/41': () => ok({ article: { ...ARTICLE, content: '正文开头 <img src="x.png"> 正文结尾' }, categories: [{ id: 1, slug: 'events', name: '活动' }] }),
  };
  return serveJson(({ method, path }) => (method === 'GET' ? routes[path]?.() : undefined));
}

const OPEN = `${pageHelpers}
  await waitFor(() => $('.rail-button[data-nav=academy]'), 'the rail');
  $('.rail-button[data-nav=academy]').click();
  await waitFor(() => $('.academy-shell'), 'the academy');
  const openTab = async (tab) => {
    $('.academy-section-tabs button[data-tab=' + tab + ']').click();
    await waitFor(() => $('.academy-shell').dataset.tab === tab, 'the tab ' + tab);
  };
  const texts = (selector) => [...document.querySelectorAll(selector)].map((n) => n.textContent);
`;

const BOOKS = `${OPEN}
  await waitFor(() => $('.academy-reader-head h2'), 'the first book');
  $('.academy-chapter-list button[data-id="11"]').click();
  await waitFor(() => $('.academy-chapter-text'), 'the chapter text');
  const translated = $('.academy-chapter-text').textContent;
  const paragraphs = texts('.academy-chapter-text p');
  document.querySelectorAll('.academy-version-switch button')[1].click();
  await waitFor(() => $('.academy-chapter-text').textContent === '原文内容', 'the original');
  document.querySelectorAll('.academy-version-switch button')[0].click();
  await waitFor(() => $('.academy-chapter-text').textContent === translated, 'the translation again');
  return { books: texts('.academy-book-main strong'), book: $('.academy-reader-head h2').textContent, chapters: texts('.academy-chapter-list strong'), paragraphs };
`;

const COURSES = `${OPEN}
  await openTab('courses');
  await waitFor(() => $('.academy-chapter-list button[data-id="7"]'), 'the lessons');
  $('.academy-chapter-list button[data-id="7"]').click();
  await waitFor(() => $('.academy-video-shell video'), 'the video element');
  await waitFor(() => $('.academy-video-shell').dataset.state !== 'loading', 'the video metadata', 60000);
  const video = $('.academy-video-shell video');
  const state = $('.academy-video-shell').dataset.state;
  if (state === 'ready') {
    video.muted = true;
    await video.play();
    await waitFor(() => video.currentTime > 0.2, 'playback to advance', 30000);
    video.pause();
  }
  return { course: $('.academy-reader-head h2').textContent, src: video.getAttribute('src'), state, played: video.currentTime, preload: video.preload };
`;

const NEWS = `${OPEN}
  await openTab('news');
  await waitFor(() => $('.academy-news-article h2'), 'the article');
  return {
    title: $('.academy-news-article h2').textContent,
    heading: $('.academy-news-article .eyebrow').textContent,
    byline: $('.academy-news-byline').textContent,
    body: texts('.academy-news-body p'),
  };
`;

test('the academy reads a chapter, plays a preview lesson through the scheme and opens an article', async () => {
  mkdirSync(SHOTS, { recursive: true });
  const api = await academyService();
  // Without a GPU (Xvfb), drawing without the compositor keeps the pictures current.
  const env = {
    LANGUAGE: 'en',
    LC_ALL: 'C.UTF-8',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    ZUVO_TEST_DOCS_CONNECT_TO: `docs.tevrando.com:443:127.0.0.1:${videoHost.address().port}`,
    ZUVO_TEST_CA_FILE: join(dir, 'ca.pem'),
  };
  /** Runs one tab's script, photographs the window and closes it. */
  const visit = async (script, shot) => {
    const app = startApp(script, env);
    try {
      const result = await app.result();
      assert.equal(result.hookError, undefined, result.hookError);
      const photo = await photograph(windowOf(app.pid), [1440, 900], shot);
      assert.deepEqual(photo.size, [1440, 900]);
      console.info(`screenshot: ${photo.file}`);
      return result;
    } finally {
      await app.stop();
    }
  };
  try {
    const books = await visit(BOOKS, 'academy-books-1440x900.png');
    assert.deepEqual(books.books, ['周易本义', '滴天髓']);
    assert.equal(books.book, '周易本义');
    assert.deepEqual(books.chapters, ['第1章', '第2章']);
    // The picture gives way to the media note, a paragraph of its own.
    assert.equal(books.paragraphs.length, 3, JSON.stringify(books.paragraphs));
    assert.equal(books.paragraphs[0], '译文开头');
    assert.match(books.paragraphs[1], /Embedded images/);
    assert.equal(books.paragraphs[2], '译文结尾');

    const courses = await visit(COURSES, 'academy-courses-1440x900.png');
    assert.equal(courses.course, '八字入门');
    assert.equal(courses.src, 'zuvo-media://localhost/academy/lessons/7?locale=en&preview=1');
    assert.equal(courses.state, 'ready', JSON.stringify(courses));
    assert.ok(courses.played > 0.2, JSON.stringify(courses));
    assert.equal(courses.preload, 'metadata');
    assert.ok(hostRequests.length >= 1);
    for (const seen of hostRequests) {
      const m = /^bytes=(\d+)-(\d+)$/.exec(seen.range);
      assert.ok(m && Number(m[2]) - Number(m[1]) + 1 <= WINDOW, JSON.stringify(seen));
    }

    const news = await visit(NEWS, 'academy-news-1440x900.png');
    assert.equal(news.title, '学院开课');
    assert.equal(news.heading, '活动');
    assert.match(news.byline, /^编辑部 · .*2024/);
    assert.deepEqual([news.body[0], news.body[2]], ['正文开头', '正文结尾']);
    assert.match(news.body[1], /Embedded images/);

    const asked = api.requests.map((r) => `${r.method} ${r.path}`);
    for (const path of ['/v1/academy/books', '/v1/academy/books/1', '/v1/academy/chapters/11/content', '/v1/academy/lessons/7/preview-video', '/v1/news/articles/41']) {
      assert.ok(asked.includes(`GET ${path}`), `${path} was not asked: ${asked.join(', ')}`);
    }
    // Public reading sends no session, and the full lesson was never looked up.
    assert.ok(!asked.includes('GET /v1/academy/lessons/7/video'));
    const books_ = api.requests.find((r) => r.path === '/v1/academy/books');
    assert.equal(books_.query, '');
  } finally {
    await api.close();
  }
});
