// The academy workspace in Debian's Chromium, inside the frame: the browser
// preview calls nothing, and through the scripted bridge the three tabs
// browse, search and page, drop stale replies, switch a chapter's version,
// ask for a lesson's stream and read an article.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { ACADEMY_TREES, NEWS_TREES } from '../src/academy/academyRows';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { flattenTextTree } from '../src/i18n/textTree';
import { installAcademyService, type AcademyService } from './academyService';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';

const en = DESKTOP_RESOURCES.en.desktop;
const academy = flattenTextTree(ACADEMY_TREES.en) as Record<string, string>;
const news = flattenTextTree(NEWS_TREES.en) as Record<string, string>;
const harness = startBrowserHarness();

async function openAcademy(inHost: boolean, prepare?: (service: AcademyService) => void) {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: { width: 1440, height: 900 },
    storedLanguage: 'en',
    bridge: inHost ? { signedIn: false, records: [] } : undefined,
    initScript: inHost ? installAcademyService : undefined,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator('.desktop-shell').waitFor();
  if (prepare) await page.evaluate(`(${prepare.toString()})(window.__academy)`);
  await page.locator('.rail-button[data-nav=academy]').click();
  await page.locator('.academy-shell').waitFor();
  return session;
}

const service = <T,>(page: Page, read: (s: AcademyService) => T) => page.evaluate(`(${read.toString()})(window.__academy)`) as Promise<T>;
const callsOf = (page: Page, cmd: string) =>
  page.evaluate((name) => (window as unknown as { __academy: AcademyService }).__academy.calls.filter((c) => c.cmd === name).map((c) => c.args), cmd);
const titles = (page: Page) => page.locator('.academy-book-main strong').allTextContents();
const openTab = (page: Page, tab: string) => page.locator(`.academy-section-tabs button[data-tab=${tab}]`).click();
/** The page's problems besides its loads of the media scheme, which only the desktop host serves. */
const besidesMedia = (problems: string[]) =>
  problems.filter((p) => !p.startsWith('request to zuvo-media://') && p !== 'console: Failed to load resource: net::ERR_FAILED');

describe('the academy workspace', () => {
  it('in the browser preview shows the host-required text on every tab and calls nothing', async () => {
    const { page, problems } = await openAcademy(false);
    for (const tab of ['books', 'courses', 'news']) {
      await openTab(page, tab);
      expect(await page.locator(`.academy-section-tabs button[data-tab=${tab}]`).getAttribute('aria-current')).toBe('page');
      expect(await page.locator('.academy-library .academy-state').textContent()).toBe(en['academyDesktop.hostRequired']);
      expect(await page.locator('.academy-book').count()).toBe(0);
      expect(await page.locator('.academy-reader .academy-reader-empty').count()).toBe(1);
    }
    expect(await page.evaluate(() => 'calls' in ((window as unknown as { __academy?: object }).__academy ?? {}))).toBe(false);
    expect(problems).toEqual([]);
  });

  it('browses, searches and pages the books, and reads a chapter in both versions', async () => {
    const { page, problems } = await openAcademy(true, (s) => {
      s.contents[101] = { content: 'Translated ![figure](https://docs.example/f.png) text', originalContent: 'Original words' };
    });
    await expect.poll(() => titles(page)).toEqual(['Book 1', 'Book 2', 'Book 3', 'Book 4']);
    expect(await page.locator('.academy-book[aria-current=true] strong').textContent()).toBe('Book 1');
    await page.locator('.academy-reader-head h2').waitFor();
    expect(await page.locator('.academy-reader-head h2').textContent()).toBe('Book 1');
    expect(await page.locator('.academy-reader-head .eyebrow').textContent()).toBe('Classics');
    expect(await page.locator('.academy-reader-empty.chapter-prompt strong').textContent()).toBe('01 / 3');
    expect(await page.locator('.academy-chapter-list button').allTextContents()).toEqual(['01Chapter 1.1↗', '02Chapter 1.2↗', '03Chapter 1.3—']);
    expect((await callsOf(page, 'list_academy_books'))[0]).toEqual({ input: { recommendedOnly: false }, locale: 'en' });
    await page.screenshot({ path: join(ARTIFACTS, 'academy-books.png') });

    await page.locator('.academy-more').click();
    await expect.poll(() => titles(page)).toHaveLength(8);
    expect((await callsOf(page, 'list_academy_books')).at(-1)).toEqual({ input: { recommendedOnly: false, lastId: 4 }, locale: 'en' });

    // The chapter with an original: the translation first, the media note in place.
    await page.locator('.academy-chapter-list button[data-id="101"]').click();
    await page.locator('.academy-chapter-text').waitFor();
    expect(await page.locator('.academy-chapter-heading .eyebrow').textContent()).toBe(academy['bookDetail.chapters.chapterNumber']!.replace('{{number}}', '1'));
    expect(await page.locator('.academy-chapter-text').textContent()).toContain(en['academyDesktop.mediaOmitted']);
    expect(await page.locator('.academy-chapter-text').textContent()).not.toContain('figure');
    expect(await page.locator('.academy-version-control [role=status]').textContent()).toBe(en['academyDesktop.readingTranslated']);
    await page.getByRole('tab', { name: academy['chapterReading.showOriginal'] }).click();
    expect(await page.locator('.academy-chapter-text').textContent()).toBe('Original words');
    expect(await page.locator('.academy-version-control [role=status]').textContent()).toBe(en['academyDesktop.readingOriginal']);
    // Another chapter returns to its content, without version tabs.
    await page.locator('.academy-chapter-list button[data-id="102"]').click();
    await expect.poll(() => page.locator('.academy-chapter-text').textContent()).toBe('Text of Chapter 1.2');
    expect(await page.locator('.academy-version-control').count()).toBe(0);
    // A chapter without a file asks for nothing.
    await page.locator('.academy-chapter-list button[data-id="103"]').click();
    expect(await page.locator('.academy-chapter-view .academy-state').textContent()).toBe(en['academyDesktop.unavailable']);
    expect((await callsOf(page, 'get_academy_chapter_content')).map((args) => args.chapterId)).toEqual([101, 102]);

    // Search: trimmed; blank means no keyword. Filters: recommended, then a category.
    await page.locator('.academy-search input').fill('  Book 1  ');
    await page.locator('.academy-search button').click();
    await expect.poll(() => titles(page)).toEqual(['Book 1', 'Book 10']);
    expect((await callsOf(page, 'list_academy_books')).at(-1)).toEqual({ input: { keyword: 'Book 1', recommendedOnly: false }, locale: 'en' });
    await page.locator('.academy-search input').fill('   ');
    await page.locator('.academy-search button').click();
    await expect.poll(() => titles(page)).toHaveLength(4);
    expect((await callsOf(page, 'list_academy_books')).at(-1)).toEqual({ input: { recommendedOnly: false }, locale: 'en' });
    await page.getByRole('button', { name: en['academyDesktop.recommended'], exact: true }).click();
    await expect.poll(() => titles(page)).toEqual(['Book 1', 'Book 2', 'Book 3']);
    await page.getByRole('button', { name: 'Modern', exact: true }).click();
    await expect.poll(() => titles(page)).toEqual(['Book 2', 'Book 4', 'Book 6', 'Book 8']);
    expect((await callsOf(page, 'list_academy_books')).at(-1)).toEqual({ input: { category: 'modern', recommendedOnly: false }, locale: 'en' });
    expect(await page.locator('.academy-book small').first().textContent()).toBe('Modern');
    expect(problems).toEqual([]);
  });

  it('never loops or repeats: no cursor, a repeated cursor, and a load-more overtaken by a filter', async () => {
    const first = await openAcademy(true, (s) => {
      s.dropCursor = true;
    });
    await expect.poll(() => titles(first.page)).toHaveLength(4);
    expect(await first.page.locator('.academy-library .academy-more').count()).toBe(0);

    const { page, problems } = await openAcademy(true, (s) => {
      s.repeatCursor = true;
    });
    await expect.poll(() => titles(page)).toHaveLength(4);
    await page.locator('.academy-library .academy-more').click();
    await expect.poll(() => titles(page)).toHaveLength(8);
    expect(await page.locator('.academy-library .academy-more').count()).toBe(0);

    // A load-more still out when the filter changes is dropped.
    await service(page, (s) => {
      s.repeatCursor = false;
    });
    await page.getByRole('button', { name: 'Classics', exact: true }).click();
    await expect.poll(() => titles(page)).toEqual(['Book 1', 'Book 3', 'Book 5', 'Book 7']);
    await service(page, (s) => {
      s.hold.list_academy_books = 1;
    });
    await page.locator('.academy-library .academy-more').click();
    expect(await page.locator('.academy-library .academy-more').textContent()).toBe(academy['library.allBooks.loading']);
    await page.getByRole('button', { name: 'Modern', exact: true }).click();
    await expect.poll(() => titles(page)).toEqual(['Book 2', 'Book 4', 'Book 6', 'Book 8']);
    await service(page, (s) => s.release());
    // The released reply is answered before the next page asked for now.
    await page.locator('.academy-library .academy-more').click();
    await expect.poll(() => titles(page)).toEqual(['Book 2', 'Book 4', 'Book 6', 'Book 8', 'Book 10']);

    // A failed list shows the retry button, never the error code, and retries from the first page.
    await service(page, (s) => {
      s.failures.list_academy_books = 'ACADEMY_BOOKS_FAILED';
    });
    await page.locator('.academy-search input').fill('Book');
    await page.locator('.academy-search button').click();
    await page.locator('.academy-library .academy-retry').waitFor();
    expect(await page.locator('.academy-library .academy-retry').textContent()).toBe(`${en['academyDesktop.loadFailed']} · ${en['academyDesktop.retry']}`);
    expect(await page.locator('.academy-workspace').textContent()).not.toContain('ACADEMY_BOOKS_FAILED');
    await service(page, (s) => {
      delete s.failures.list_academy_books;
    });
    await page.locator('.academy-library .academy-retry').click();
    await expect.poll(() => titles(page)).toHaveLength(4);
    expect([...first.problems, ...problems]).toEqual([]);
  });

  it('plays a preview lesson from its preview stream and a full lesson from the full one', async () => {
    const { page, problems } = await openAcademy(true);
    await openTab(page, 'courses');
    await expect.poll(() => titles(page)).toEqual(['Course 1', 'Course 2', 'Course 3', 'Course 4']);
    await page.locator('.academy-reader-head h2').waitFor();
    expect(await page.locator('.academy-reader-head small').textContent()).toBe(
      `${academy['courses.detail.instructor']} · Teacher Lin\u3000${academy['courses.lessonsCount']!.replace('{{count}}', '2')}`,
    );
    expect(await page.locator('.academy-reader-empty.chapter-prompt strong').textContent()).toBe('02 / 2');
    expect(await page.locator('.academy-chapter-list button').allTextContents()).toEqual(['01Lesson 1.1↗', '02Lesson 1.2—']);
    expect(await page.locator('.academy-book small').first().textContent()).toBe('Basics');

    await page.locator('.academy-chapter-list button[data-id="5011"]').click();
    await page.locator('.academy-video-shell video').waitFor();
    expect(await page.locator('.academy-chapter-heading .eyebrow').textContent()).toBe(
      `${academy['courses.lessons.lessonNumber']!.replace('{{number}}', '1')} · ${en['academyDesktop.previewOnly']}`,
    );
    expect(await page.locator('.academy-course-description').textContent()).toBe('A free taste');
    const video = page.locator('.academy-video-shell video');
    expect(await video.getAttribute('src')).toBe('zuvo-media://localhost/academy/lessons/5011?locale=en&preview=1');
    expect(await video.evaluate((v: HTMLVideoElement) => [v.controls, v.playsInline, v.preload])).toEqual([true, true, 'metadata']);
    // The browser cannot load the desktop's media scheme: the element's error shows.
    await expect.poll(() => page.locator('.academy-video-status').textContent()).toBe(en['academyDesktop.videoError']);
    await page.screenshot({ path: join(ARTIFACTS, 'academy-courses.png') });

    await page.locator('.academy-chapter-list button[data-id="5012"]').click();
    await expect.poll(() => video.getAttribute('src')).toBe('zuvo-media://localhost/academy/lessons/5012?locale=en&preview=0');
    // The same lesson clicked again asks for nothing; back and forth asks again.
    await page.locator('.academy-chapter-list button[data-id="5012"]').click();
    await page.locator('.academy-chapter-list button[data-id="5011"]').click();
    await expect.poll(() => video.getAttribute('src')).toContain('/5011?');
    expect((await callsOf(page, 'get_academy_video_source')).map((args) => [args.lessonId, args.preview])).toEqual([
      [5011, true],
      [5012, false],
      [5011, true],
    ]);

    // The category filter and a failing course detail.
    await service(page, (s) => {
      s.failures.get_academy_course = 'ACADEMY_COURSE_FAILED';
    });
    await page.getByRole('button', { name: 'Advanced', exact: true }).click();
    await expect.poll(() => titles(page)).toEqual(['Course 2', 'Course 4', 'Course 6']);
    expect((await callsOf(page, 'list_academy_courses')).at(-1)).toEqual({ input: { categoryId: 8 }, locale: 'en' });
    await page.locator('.academy-reader .academy-retry').waitFor();
    expect(await page.locator('.academy-chapter-list button').count()).toBe(0);
    await service(page, (s) => {
      delete s.failures.get_academy_course;
    });
    await page.locator('.academy-reader .academy-retry').click();
    await expect.poll(() => page.locator('.academy-reader-head h2').textContent()).toBe('Course 2');
    // Each new video element asked for its lesson's stream; nothing else went out.
    expect(problems.filter((p) => p.startsWith('request to'))).toEqual(
      ['5011?locale=en&preview=1', '5012?locale=en&preview=0', '5011?locale=en&preview=1'].map((tail) => `request to zuvo-media://localhost/academy/lessons/${tail}`),
    );
    expect(besidesMedia(problems)).toEqual([]);
  });

  it('reads the news with its date rule, categories and a retried article', async () => {
    const { page, problems } = await openAcademy(true, (s) => {
      s.bodies[901] = { content: 'Opening <img src="x.png"> closing', categories: [{ id: 1, slug: 'events', name: 'Events' }, { id: 2, slug: 'notes', name: 'Notes' }] };
    });
    await openTab(page, 'news');
    await expect.poll(() => titles(page)).toEqual(['Article 1', 'Article 2', 'Article 3', 'Article 4']);
    await page.locator('.academy-news-article h2').waitFor();
    const date = new Intl.DateTimeFormat('en', { year: 'numeric', month: 'short', day: 'numeric' }).format(new Date('2024-03-01T08:00:00Z'));
    expect(await page.locator('.academy-news-article .eyebrow').textContent()).toBe('Events · Notes');
    expect(await page.locator('.academy-news-byline').textContent()).toBe(`Author 1 · ${date}`);
    expect(await page.locator('.academy-news-body').textContent()).toContain(en['academyDesktop.mediaOmitted']);
    expect(await page.locator('.academy-news-tag').allTextContents()).toEqual(['Events', 'Notes']);
    expect(await page.locator('.academy-book small').nth(1).textContent()).toBe(news['navigation.title']);
    await page.screenshot({ path: join(ARTIFACTS, 'academy-news.png') });

    // A date the browser cannot read leaves the author alone; no categories show "News".
    await page.locator('.academy-book[data-id="903"]').click();
    await expect.poll(() => page.locator('.academy-news-article h2').textContent()).toBe('Article 3');
    expect(await page.locator('.academy-news-byline').textContent()).toBe('Author 3');
    expect(await page.locator('.academy-news-article .eyebrow').textContent()).toBe(news['navigation.title']);

    await service(page, (s) => {
      s.failures.get_news_article = 'NEWS_ARTICLE_FAILED';
    });
    await page.locator('.academy-book[data-id="904"]').click();
    await page.locator('.academy-reader .academy-retry').waitFor();
    expect(await page.locator('.academy-reader .academy-retry').textContent()).toBe(`${news['detail.loadError']} · ${news['detail.retry']}`);
    await service(page, (s) => {
      delete s.failures.get_news_article;
    });
    await page.locator('.academy-reader .academy-retry').click();
    await expect.poll(() => page.locator('.academy-news-article h2').textContent()).toBe('Article 4');

    await page.locator('.academy-library .academy-more').click();
    await expect.poll(() => titles(page)).toHaveLength(5);
    expect((await callsOf(page, 'list_news_articles')).at(-1)).toEqual({ input: { lastId: 904 }, locale: 'en' });
    await page.getByRole('button', { name: 'Notes', exact: true }).click();
    await expect.poll(() => titles(page)).toEqual(['Article 2', 'Article 4']);
    expect((await callsOf(page, 'list_news_articles')).at(-1)).toEqual({ input: { categorySlug: 'notes' }, locale: 'en' });

    // A new interface language loads the categories, the list and the article again in it.
    await page.locator('.language-switcher select').selectOption('zh-Hans');
    await expect.poll(async () => (await callsOf(page, 'get_news_article')).at(-1)).toEqual({ articleId: 902, locale: 'zh-Hans' });
    expect((await callsOf(page, 'list_news_articles')).at(-1)).toEqual({ input: { categorySlug: 'notes' }, locale: 'zh-Hans' });
    expect((await callsOf(page, 'list_news_categories')).map((args) => args.locale)).toEqual(['en', 'zh-Hans']);
    expect(await page.locator('.academy-section-tabs button[data-tab=news]').textContent()).toBe('资讯');
    expect(problems).toEqual([]);
  });
});
