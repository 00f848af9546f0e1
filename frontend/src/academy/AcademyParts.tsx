// Pieces the three academy tabs share: the tab header, the search form, the
// filter buttons, the list column with its states and the retry button.
import { useState, type FormEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { appliedKeyword, KEYWORD_LIMIT, twoDigits } from './academyModel';

export function AcademyHeader({ eyebrow, title, hint }: { eyebrow: string; title: string; hint: string }) {
  const { t } = useTranslation();
  return (
    <header className="academy-header">
      <div>
        <span className="eyebrow">{eyebrow}</span>
        <h1>{title}</h1>
        <p>{hint}</p>
      </div>
      <span className="academy-public-label">{t('academyDesktop.publicReading')}</span>
    </header>
  );
}

/** Typing alone does not search: a submit applies the trimmed, cut keyword. */
export function SearchForm({ placeholder, label, onSearch }: { placeholder: string; label: string; onSearch: (keyword: string) => void }) {
  const [typed, setTyped] = useState('');
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSearch(appliedKeyword(typed));
  };
  return (
    <form className="academy-search" role="search" onSubmit={submit}>
      <input type="search" value={typed} maxLength={KEYWORD_LIMIT} placeholder={placeholder} aria-label={placeholder} onChange={(event) => setTyped(event.target.value)} />
      <button type="submit">{label}</button>
    </form>
  );
}

export function FilterButton({ selected, label, title, onClick }: { selected: boolean; label: string; title?: string; onClick: () => void }) {
  return (
    <button type="button" className={selected ? 'selected' : undefined} aria-pressed={selected} title={title} onClick={onClick}>
      {label}
    </button>
  );
}

export function RetryButton({ failText, retryText, onRetry }: { failText?: string; retryText?: string; onRetry: () => void }) {
  const { t } = useTranslation();
  return (
    <button type="button" className="academy-retry" onClick={onRetry}>
      {failText ?? t('academyDesktop.loadFailed')}
      {' · '}
      {retryText ?? t('academyDesktop.retry')}
    </button>
  );
}

export interface ListEntry {
  id: number;
  title: string;
  second: string;
  cover: string | null;
}

export interface ListColumnProps {
  inHost: boolean;
  heading: string;
  texts: { loading: string; empty: string; loadMore: string; retry?: string };
  entries: ListEntry[];
  loading: boolean;
  failed: boolean;
  hasMore: boolean;
  selected: number | null;
  coverClass?: string;
  /** Books only: a failure with entries listed also offers a reload under the list. */
  retryUnderList?: boolean;
  onSelect: (id: number) => void;
  onRetry: () => void;
  onLoadMore: () => void;
}

export function ListColumn(props: ListColumnProps) {
  const { inHost, heading, texts, entries, loading, failed, hasMore, selected, coverClass, retryUnderList, onSelect, onRetry, onLoadMore } = props;
  const { t } = useTranslation();
  let state: ReactNode = null;
  if (!inHost) state = <p className="academy-state">{t('academyDesktop.hostRequired')}</p>;
  else if (entries.length === 0 && failed) state = <RetryButton retryText={texts.retry} onRetry={onRetry} />;
  else if (entries.length === 0) state = <p className="academy-state">{loading ? texts.loading : texts.empty}</p>;
  return (
    <>
      <h2 className="academy-list-heading">{heading}</h2>
      {state}
      {inHost && entries.length > 0 ? (
        <ul className="academy-book-list">
          {entries.map((entry, index) => (
            <li key={entry.id}>
              <button
                type="button"
                className={entry.id === selected ? 'academy-book selected' : 'academy-book'}
                data-id={entry.id}
                aria-current={entry.id === selected ? 'true' : undefined}
                onClick={() => onSelect(entry.id)}
              >
                {entry.cover ? (
                  <img className={coverClass ?? 'academy-list-cover'} src={entry.cover} alt="" loading="lazy" />
                ) : (
                  <span className="academy-book-index">{twoDigits(index + 1)}</span>
                )}
                <span className="academy-book-main">
                  <strong>{entry.title}</strong>
                  <small>{entry.second}</small>
                </span>
                <span aria-hidden="true">›</span>
              </button>
            </li>
          ))}
        </ul>
      ) : null}
      {inHost && hasMore ? (
        <button type="button" className="academy-more" disabled={loading} onClick={onLoadMore}>
          {loading ? texts.loading : texts.loadMore}
        </button>
      ) : null}
      {retryUnderList && failed && entries.length > 0 ? <RetryButton onRetry={onRetry} /> : null}
    </>
  );
}

export function ReaderEmpty({ title, hint }: { title: string; hint: string }) {
  return (
    <div className="academy-reader-empty">
      <span aria-hidden="true">✦</span>
      <h2>{title}</h2>
      <p>{hint}</p>
    </div>
  );
}

/** A retry counter: the effect that depends on it loads again. */
export function useRetryCounter() {
  const [count, setCount] = useState(0);
  return [count, () => setCount((value) => value + 1)] as const;
}

export interface ContentsEntry {
  id: number;
  number: number;
  title: string;
  /** "↗" for an entry that can be opened as is, else "—". */
  open: boolean;
}

/** The right column of the books and courses tabs: the numbered contents, further pages and the language note. */
export function ContentsColumn(props: {
  heading: string;
  note: string;
  entries: ContentsEntry[];
  selected: number | null;
  hasMore: boolean;
  loading: boolean;
  onSelect: (id: number) => void;
  onLoadMore: () => void;
}) {
  const { t } = useTranslation();
  return (
    <aside className="academy-inspector">
      <div className="academy-inspector-head">
        <span className="eyebrow">{t('academyDesktop.contents')}</span>
        <h2>{props.heading}</h2>
        <p>{props.note}</p>
      </div>
      <ol className="academy-chapter-list">
        {props.entries.map((entry) => (
          <li key={entry.id}>
            <button
              type="button"
              className={entry.id === props.selected ? 'selected' : undefined}
              data-id={entry.id}
              aria-current={entry.id === props.selected ? 'true' : undefined}
              onClick={() => props.onSelect(entry.id)}
            >
              <span>{twoDigits(entry.number)}</span>
              <strong>{entry.title}</strong>
              <span aria-hidden="true">{entry.open ? '↗' : '—'}</span>
            </button>
          </li>
        ))}
      </ol>
      {props.hasMore ? (
        <button type="button" className="academy-more" disabled={props.loading} onClick={props.onLoadMore}>
          {props.loading ? t('academy:common.loading') : t('academy:library.allBooks.loadMore')}
        </button>
      ) : null}
      <p className="academy-language-note">{t('academyDesktop.serverLanguage')}</p>
    </aside>
  );
}
