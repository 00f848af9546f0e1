// A stand-in for the host's academy and news commands, layered over the
// scripted bridge: it pages books, courses and articles from lists the test
// can change through `window.__academy`, records every call, can fail a
// command, repeat a cursor, drop a page's cursor or hold a reply until the
// test releases it.

export interface AcademyService {
  books: Record<string, unknown>[];
  bookCategories: Record<string, unknown>[];
  chapters: Record<string, unknown>[];
  contents: Record<number, { content: string; originalContent: string | null }>;
  courses: Record<string, unknown>[];
  courseCategories: Record<string, unknown>[];
  lessons: Record<string, unknown>[];
  articles: Record<string, unknown>[];
  newsCategories: Record<string, unknown>[];
  bodies: Record<number, { content: string; categories: Record<string, unknown>[] }>;
  /** Entries per page of every list. */
  pageSize: number;
  /** A further page answers the cursor it was asked with. */
  repeatCursor: boolean;
  /** A first page says there is more but gives no cursor. */
  dropCursor: boolean;
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Command name → the error text it fails with. */
  failures: Record<string, string>;
  /** Command name → how many of its next replies wait for `release()`. */
  hold: Record<string, number>;
  release(): void;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installAcademyService(): void {
  type Entry = Record<string, unknown>;
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  const range = (count: number) => Array.from({ length: count }, (_, i) => i + 1);
  const waiting: (() => void)[] = [];
  const service = {
    bookCategories: [
      { key: 'classics', name: 'Classics', description: 'Old texts' },
      { key: 'modern', name: 'Modern', description: null },
    ] as Entry[],
    books: range(10).map((n) => ({
      id: n,
      title: `Book ${n}`,
      description: `About book ${n}`,
      category: n % 2 === 0 ? 'modern' : 'classics',
      coverImage: null,
      isBasicKnowledge: false,
      isRecommended: n <= 3,
      totalChapters: 3,
    })) as Entry[],
    chapters: range(10).flatMap((book) =>
      range(3).map((n) => ({ id: book * 100 + n, bookId: book, chapterNumber: n, chapterName: `Chapter ${book}.${n}`, requiredMemberLevel: 0, fileAvailable: n !== 3 })),
    ) as Entry[],
    contents: {} as Record<number, { content: string; originalContent: string | null }>,
    courseCategories: [
      { id: 7, key: 'basics', name: 'Basics' },
      { id: 8, key: 'advanced', name: 'Advanced' },
    ] as Entry[],
    courses: range(6).map((n) => ({
      id: 500 + n,
      title: `Course ${n}`,
      subtitle: `Subtitle ${n}`,
      description: null,
      categoryId: n % 2 === 0 ? 8 : 7,
      categoryName: null,
      coverImage: null,
      instructor: 'Teacher Lin',
      totalDuration: null,
      totalLessons: 2,
      requiredMemberLevel: 1,
      freePreviewCount: 1,
    })) as Entry[],
    lessons: range(6).flatMap((course) =>
      range(2).map((n) => ({
        id: (500 + course) * 10 + n,
        courseId: 500 + course,
        lessonNumber: n,
        title: `Lesson ${course}.${n}`,
        description: n === 1 ? 'A free taste' : null,
        thumbnailUrl: null,
        duration: 60,
        requiredMemberLevel: n === 1 ? 0 : 1,
        isFreePreview: n === 1,
        isFree: false,
      })),
    ) as Entry[],
    newsCategories: [
      { id: 1, slug: 'events', name: 'Events' },
      { id: 2, slug: 'notes', name: 'Notes' },
    ] as Entry[],
    articles: range(5).map((n) => ({
      id: 900 + n,
      title: `Article ${n}`,
      summary: null,
      coverImage: null,
      authorName: n === 2 ? null : `Author ${n}`,
      publishedAt: n === 3 ? 'sometime soon' : `2024-03-0${n}T08:00:00Z`,
      language: 'en',
      isPinned: false,
    })) as Entry[],
    bodies: {} as Record<number, { content: string; categories: Entry[] }>,
    pageSize: 4,
    repeatCursor: false,
    dropCursor: false,
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    failures: {} as Record<string, string>,
    hold: {} as Record<string, number>,
    release() {
      for (const resume of waiting.splice(0)) resume();
    },
  };
  (window as unknown as { __academy: typeof service }).__academy = service;

  /** A keyset page of `all` after the entry `after` (by `keyOf`). */
  const page = (all: Entry[], after: unknown, keyOf: (entry: Entry) => unknown, cursorName: string) => {
    const start = after === undefined || after === null ? 0 : all.findIndex((entry) => keyOf(entry) === after) + 1;
    const items = all.slice(start, start + service.pageSize);
    const more = start + service.pageSize < all.length;
    let cursor: unknown = items.length > 0 ? keyOf(items[items.length - 1]!) : null;
    if (after != null && service.repeatCursor) cursor = after;
    if (after == null && service.dropCursor) cursor = null;
    return { items, hasMore: more, [cursorName]: cursor, total: all.length };
  };
  const matches = (entry: Entry, keyword: unknown) => keyword === undefined || String(entry.title).includes(String(keyword));

  const answer = (cmd: string, args: Record<string, unknown>): unknown => {
    const input = (args.input ?? {}) as Record<string, unknown>;
    switch (cmd) {
      case 'list_academy_categories':
        return service.bookCategories;
      case 'list_academy_books': {
        const all = service.books.filter(
          (book) => (input.category === undefined || book.category === input.category) && (!input.recommendedOnly || book.isRecommended) && matches(book, input.keyword),
        );
        return page(all, input.lastId, (book) => book.id, 'lastId');
      }
      case 'get_academy_book':
        return service.books.find((book) => book.id === args.bookId);
      case 'list_academy_chapters':
        return page(
          service.chapters.filter((chapter) => chapter.bookId === args.bookId),
          args.lastChapterNumber,
          (chapter) => chapter.chapterNumber,
          'lastChapterNumber',
        );
      case 'get_academy_chapter_content': {
        const chapter = service.chapters.find((entry) => entry.id === args.chapterId);
        const text = service.contents[Number(args.chapterId)] ?? { content: `Text of ${String(chapter?.chapterName)}`, originalContent: null };
        return { chapter, ...text };
      }
      case 'list_academy_course_categories':
        return service.courseCategories;
      case 'list_academy_courses': {
        const all = service.courses.filter((course) => (input.categoryId === undefined || course.categoryId === input.categoryId) && matches(course, input.keyword));
        return page(all, input.lastId, (course) => course.id, 'lastId');
      }
      case 'get_academy_course':
        return service.courses.find((course) => course.id === args.courseId);
      case 'list_academy_lessons':
        return page(
          service.lessons.filter((lesson) => lesson.courseId === args.courseId),
          args.lastId,
          (lesson) => lesson.id,
          'lastId',
        );
      case 'get_academy_video_source':
        return `zuvo-media://localhost/academy/lessons/${String(args.lessonId)}?locale=${String(args.locale)}&preview=${args.preview ? 1 : 0}`;
      case 'list_news_categories':
        return service.newsCategories;
      case 'list_news_articles': {
        const all = service.articles.filter((article) => (input.categorySlug === undefined || Number(article.id) % 2 === (input.categorySlug === 'events' ? 1 : 0)) && matches(article, input.keyword));
        return page(all, input.lastId, (article) => article.id, 'lastId');
      }
      case 'get_news_article': {
        const article = service.articles.find((entry) => entry.id === args.articleId);
        const body = service.bodies[Number(args.articleId)] ?? { content: `Body of ${String(article?.title)}`, categories: [] };
        return { article, ...body };
      }
      default:
        return undefined;
    }
  };

  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      if (!/academy|news/.test(cmd)) return inner ? inner.invoke(cmd, args, options) : Promise.reject(`Command ${cmd} not found`);
      service.calls.push({ cmd, args: JSON.parse(JSON.stringify(args)) as Record<string, unknown> });
      const failure = service.failures[cmd];
      const reply = failure === undefined ? answer(cmd, args) : undefined;
      const held = (service.hold[cmd] ?? 0) > 0;
      if (held) service.hold[cmd] = (service.hold[cmd] ?? 1) - 1;
      return new Promise((resolve, reject) => {
        const settle = () => setTimeout(() => (failure === undefined ? resolve(reply) : reject(failure)), 5);
        if (held) waiting.push(settle);
        else settle();
      });
    },
  };
  Object.defineProperty(window, '__ZUVO_HOST__', {
    configurable: true,
    get: () => (inner ? outer : undefined),
    set: (value: Bridge) => {
      inner = value;
    },
  });
}
