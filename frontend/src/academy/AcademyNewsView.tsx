// The news tab: the article list with its filters and search, the article
// reader, and the article's details on the right.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getNewsArticle, listNewsArticles, listNewsCategories } from '../host/commands';
import { isDesktopHost } from '../host/invoke';
import type { DesktopNewsArticle, DesktopNewsArticleDetail, DesktopNewsCategory, NewsArticlesInput } from '../host/types';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { SafeRichText } from '../shared/SafeRichText';
import { byLastId, useCategories, useLoaded, usePagedList } from './academyHooks';
import { articleDate, omitEmbeddedMedia } from './academyModel';
import { AcademyHeader, FilterButton, ListColumn, ReaderEmpty, RetryButton, SearchForm, useRetryCounter } from './AcademyParts';

function articlesInput(categorySlug: string, keyword: string, lastId: number | null): NewsArticlesInput {
  return {
    ...(categorySlug !== '' ? { categorySlug } : {}),
    ...(keyword !== '' ? { keyword } : {}),
    ...(lastId !== null ? { lastId } : {}),
  };
}

export function AcademyNewsView() {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const inHost = isDesktopHost();
  const [slug, setSlug] = useState('');
  const [keyword, setKeyword] = useState('');
  const [listRetry, retryList] = useRetryCounter();
  const [articleRetry, retryArticle] = useRetryCounter();

  const categories = useCategories<DesktopNewsCategory>(inHost ? language : null, () => listNewsCategories({ locale: language }));

  const listKey = inHost ? JSON.stringify(['news', slug, keyword, language, listRetry]) : null;
  const articles = usePagedList<DesktopNewsArticle>(listKey, async (cursor) =>
    byLastId(await listNewsArticles({ input: articlesInput(slug, keyword, cursor), locale: language })),
  );

  const articleId = articles.selected;
  const articleKey = listKey !== null && articleId !== null ? JSON.stringify([listKey, articleId, articleRetry]) : null;
  const detail = useLoaded<DesktopNewsArticleDetail>(articleKey, () => getNewsArticle({ articleId: articleId ?? 0, locale: language }));

  const newsTitle = t('news:navigation.title');
  const loaded = detail.value;
  const date = loaded ? articleDate(loaded.article.publishedAt, language) : null;

  const reader = () => {
    if (detail.failed) return <RetryButton failText={t('news:detail.loadError')} retryText={t('news:detail.retry')} onRetry={retryArticle} />;
    if (loaded === null) return <ReaderEmpty title={detail.loading ? t('news:list.loading') : t('newsDesktop.readerHint')} hint={t('newsDesktop.hint')} />;
    const { article } = loaded;
    const body = omitEmbeddedMedia(loaded.content, t('academyDesktop.mediaOmitted'));
    const names = loaded.categories.map((entry) => entry.name);
    const byline = [article.authorName, date].filter((part): part is string => Boolean(part)).join(' · ');
    return (
      <article className="academy-news-article" data-article={article.id}>
        {article.coverImage ? <img className="academy-news-cover" src={article.coverImage} alt="" /> : null}
        <span className="eyebrow">{names.length > 0 ? names.join(' · ') : newsTitle}</span>
        <h2>{article.title}</h2>
        {byline ? <p className="academy-news-byline">{byline}</p> : null}
        {body !== '' ? <SafeRichText content={body} className="academy-chapter-text academy-news-body" /> : <p className="academy-state">{t('news:detail.noContent')}</p>}
      </article>
    );
  };

  return (
    <section className="academy-workspace academy-news-workspace">
      <AcademyHeader eyebrow={t('newsDesktop.eyebrow')} title={newsTitle} hint={t('newsDesktop.hint')} />
      <div className="academy-areas">
        <aside className="academy-library">
          <SearchForm placeholder={t('news:search.placeholder')} label={t('news:search.title')} onSearch={setKeyword} />
          <div className="academy-filters">
            <FilterButton selected={slug === ''} label={t('news:categories.all')} onClick={() => setSlug('')} />
            {categories.map((entry) => (
              <FilterButton key={entry.slug} selected={slug === entry.slug} label={entry.name} onClick={() => setSlug(entry.slug)} />
            ))}
          </div>
          <ListColumn
            inHost={inHost}
            heading={t('news:list.title')}
            texts={{ loading: t('news:list.loading'), empty: t('news:list.empty'), loadMore: t('news:list.loadMore'), retry: t('news:detail.retry') }}
            entries={articles.items.map((entry) => ({ id: entry.id, title: entry.title, second: entry.authorName ?? newsTitle, cover: entry.coverImage }))}
            loading={articles.loading}
            failed={articles.failed}
            hasMore={articles.hasMore}
            selected={articles.selected}
            coverClass="academy-list-cover academy-news-list-cover"
            onSelect={articles.select}
            onRetry={retryList}
            onLoadMore={articles.loadMore}
          />
        </aside>
        <main className="academy-reader">{reader()}</main>
        <aside className="academy-inspector academy-news-inspector">
          <div className="academy-inspector-head">
            <span className="eyebrow">{t('news:detail.title')}</span>
            <h2>{newsTitle}</h2>
            <p>{t('newsDesktop.accountPending')}</p>
          </div>
          {loaded ? (
            <dl className="academy-news-facts">
              <dt>{loaded.article.authorName ?? newsTitle}</dt>
              {date ? <dd>{date}</dd> : null}
              {loaded.categories.length > 0 ? (
                <dd className="academy-news-tags">
                  {loaded.categories.map((entry) => (
                    <span key={entry.id} className="academy-news-tag">
                      {entry.name}
                    </span>
                  ))}
                </dd>
              ) : null}
            </dl>
          ) : null}
          <p className="academy-language-note">{t('newsDesktop.serverLanguage')}</p>
        </aside>
      </div>
    </section>
  );
}
