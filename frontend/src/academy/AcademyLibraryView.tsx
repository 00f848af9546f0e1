// The books tab: the library list with its filters and search, the reader
// with a book's head and the chosen chapter, and the chapters on the right.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getAcademyBook, getAcademyChapterContent, listAcademyBooks, listAcademyCategories, listAcademyChapters } from '../host/commands';
import { isDesktopHost } from '../host/invoke';
import type { AcademyBooksInput, DesktopAcademyBook, DesktopAcademyCategory, DesktopAcademyChapter, DesktopAcademyChapterContent } from '../host/types';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { SafeRichText } from '../shared/SafeRichText';
import { byLastId, useCategories, useDetailWithPages, useLoaded, usePagedList } from './academyHooks';
import { omitEmbeddedMedia } from './academyModel';
import { AcademyHeader, ContentsColumn, FilterButton, ListColumn, ReaderEmpty, RetryButton, SearchForm, useRetryCounter } from './AcademyParts';
import { TabList } from '../shared/TabList';

interface ChapterPick {
  /** The book load the pick belongs to; a new load clears it. */
  bookKey: string | null;
  id: number | null;
  original: boolean;
}

// Unset members are left out; the rest in the order the host documents them.
function booksInput(category: string, keyword: string, recommendedOnly: boolean, lastId: number | null): AcademyBooksInput {
  return {
    ...(category !== '' ? { category } : {}),
    ...(keyword !== '' ? { keyword } : {}),
    recommendedOnly,
    ...(lastId !== null ? { lastId } : {}),
  };
}

export function AcademyLibraryView() {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const inHost = isDesktopHost();
  const [category, setCategory] = useState('');
  const [recommended, setRecommended] = useState(false);
  const [keyword, setKeyword] = useState('');
  const [listRetry, retryList] = useRetryCounter();
  const [bookRetry, retryBook] = useRetryCounter();
  const [textRetry, retryText] = useRetryCounter();
  const [pick, setPick] = useState<ChapterPick>({ bookKey: null, id: null, original: false });

  const categories = useCategories<DesktopAcademyCategory>(inHost ? language : null, () => listAcademyCategories({ locale: language }));
  const categoryName = (key: string | null) => (key === null ? undefined : categories.find((entry) => entry.key === key)?.name);

  const listKey = inHost ? JSON.stringify(['books', category, recommended, keyword, language, listRetry]) : null;
  const books = usePagedList<DesktopAcademyBook>(listKey, async (cursor) =>
    byLastId(await listAcademyBooks({ input: booksInput(category, keyword, recommended, cursor), locale: language })),
  );

  const bookId = books.selected;
  const bookKey = listKey !== null && bookId !== null ? JSON.stringify([listKey, bookId, bookRetry]) : null;
  const book = useDetailWithPages<DesktopAcademyBook, DesktopAcademyChapter>(
    bookKey,
    () => getAcademyBook({ bookId: bookId ?? 0, locale: language }),
    async (cursor) => {
      const page = await listAcademyChapters({ bookId: bookId ?? 0, ...(cursor !== null ? { lastChapterNumber: cursor } : {}), locale: language });
      return page && { items: page.items, hasMore: page.hasMore, cursor: page.lastChapterNumber };
    },
  );

  const current = pick.bookKey === bookKey ? pick : { bookKey, id: null, original: false };
  const chapter = current.id === null ? null : (book.items.find((entry) => entry.id === current.id) ?? null);
  const textKey = bookKey !== null && chapter !== null && chapter.fileAvailable ? JSON.stringify([bookKey, chapter.id, textRetry]) : null;
  const text = useLoaded<DesktopAcademyChapterContent>(textKey, () =>
    getAcademyChapterContent({ bookId: chapter?.bookId ?? 0, chapterId: chapter?.id ?? 0, locale: language }),
  );

  const chooseFilter = (nextCategory: string, nextRecommended: boolean) => {
    setCategory(nextCategory);
    setRecommended(nextRecommended);
  };

  const chapterBody = (entry: DesktopAcademyChapter) => {
    if (!entry.fileAvailable) return <p className="academy-state">{t('academyDesktop.unavailable')}</p>;
    if (text.loading) return <p className="academy-state">{t('academy:chapterReading.loading')}</p>;
    if (text.failed) return <RetryButton onRetry={retryText} />;
    const original = text.value?.originalContent ?? '';
    const source = current.original && original !== '' ? original : (text.value?.content ?? '');
    const shown = omitEmbeddedMedia(source, t('academyDesktop.mediaOmitted'));
    return shown !== '' ? <SafeRichText content={shown} className="academy-chapter-text" /> : <p className="academy-state">{t('academy:chapterReading.noContent')}</p>;
  };

  const chapterView = (entry: DesktopAcademyChapter) => {
    const hasOriginal = !text.loading && !text.failed && (text.value?.originalContent ?? '') !== '';
    const showOriginal = hasOriginal && current.original;
    const setOriginal = (original: boolean) => setPick({ ...current, original });
    return (
      <article className="academy-chapter-view" data-chapter={entry.id}>
        <div className="academy-chapter-heading">
          <span className="eyebrow">{t('academy:bookDetail.chapters.chapterNumber', { number: entry.chapterNumber })}</span>
          <h3>{entry.chapterName}</h3>
        </div>
        {hasOriginal ? (
          <div className="academy-version-control">
            <TabList className="academy-version-switch" aria-label={t('academyDesktop.versionChoice')}>
              <button type="button" role="tab" aria-selected={!showOriginal} className={showOriginal ? undefined : 'selected'} onClick={() => setOriginal(false)}>
                {t('academy:chapterReading.showTranslated')}
              </button>
              <button type="button" role="tab" aria-selected={showOriginal} className={showOriginal ? 'selected' : undefined} onClick={() => setOriginal(true)}>
                {t('academy:chapterReading.showOriginal')}
              </button>
            </TabList>
            <p role="status" aria-live="polite">
              {t(showOriginal ? 'academyDesktop.readingOriginal' : 'academyDesktop.readingTranslated')}
            </p>
          </div>
        ) : null}
        {chapterBody(entry)}
      </article>
    );
  };

  const reader = () => {
    if (book.failed) return <RetryButton onRetry={retryBook} />;
    const detail = book.detail;
    if (detail === null) {
      return <ReaderEmpty title={t(book.loading ? 'academy:common.loading' : 'academyDesktop.selectBook')} hint={t('academyDesktop.libraryHint')} />;
    }
    return (
      <>
        <div className={detail.coverImage ? 'academy-reader-head has-cover' : 'academy-reader-head'}>
          {detail.coverImage ? <img className="academy-reader-cover" src={detail.coverImage} alt="" /> : null}
          <div>
            <span className="eyebrow">{categoryName(detail.category) ?? t('academy:navigation.library')}</span>
            <h2>{detail.title}</h2>
            {detail.description ? <p>{detail.description}</p> : null}
            <small>{detail.totalChapters !== null ? t('academy:bookDetail.totalChapters', { count: detail.totalChapters }) : t('academyDesktop.publicReading')}</small>
          </div>
        </div>
        {chapter === null ? (
          <div className="academy-reader-empty chapter-prompt">
            <strong>{`01 / ${detail.totalChapters ?? '—'}`}</strong>
            <p>{t('academyDesktop.selectChapter')}</p>
          </div>
        ) : (
          chapterView(chapter)
        )}
      </>
    );
  };

  return (
    <section className="academy-workspace">
      <AcademyHeader eyebrow={t('academyDesktop.eyebrow')} title={t('academy:navigation.title')} hint={t('academyDesktop.libraryHint')} />
      <div className="academy-areas">
        <aside className="academy-library">
          <SearchForm placeholder={t('academy:search.placeholder')} label={t('academy:search.title')} onSearch={setKeyword} />
          <div className="academy-filters">
            <FilterButton selected={category === '' && !recommended} label={t('academyDesktop.all')} onClick={() => chooseFilter('', false)} />
            <FilterButton selected={recommended} label={t('academyDesktop.recommended')} onClick={() => chooseFilter('', true)} />
            {categories.map((entry) => (
              <FilterButton
                key={entry.key}
                selected={!recommended && category === entry.key}
                label={entry.name}
                title={entry.description ?? undefined}
                onClick={() => chooseFilter(entry.key, false)}
              />
            ))}
          </div>
          <ListColumn
            inHost={inHost}
            heading={t('academy:library.allBooks.title')}
            texts={{ loading: t('academy:library.allBooks.loading'), empty: t('academy:library.allBooks.empty'), loadMore: t('academy:library.allBooks.loadMore') }}
            entries={books.items.map((entry) => ({
              id: entry.id,
              title: entry.title,
              second: categoryName(entry.category) ?? entry.category ?? t('academyDesktop.publicReading'),
              cover: entry.coverImage,
            }))}
            loading={books.loading}
            failed={books.failed}
            hasMore={books.hasMore}
            selected={books.selected}
            retryUnderList
            onSelect={books.select}
            onRetry={retryList}
            onLoadMore={books.loadMore}
          />
        </aside>
        <main className="academy-reader">{reader()}</main>
        <ContentsColumn
          heading={t('academy:bookDetail.chapters.title')}
          note={t('academyDesktop.accountPending')}
          entries={book.items.map((entry) => ({ id: entry.id, number: entry.chapterNumber, title: entry.chapterName, open: entry.fileAvailable }))}
          selected={chapter?.id ?? null}
          hasMore={book.hasMore}
          loading={book.loading}
          onSelect={(id) => setPick({ bookKey, id, original: false })}
          onLoadMore={book.loadMore}
        />
      </div>
    </section>
  );
}
