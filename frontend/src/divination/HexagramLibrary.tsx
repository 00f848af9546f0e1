// The library of the 64 hexagrams: a searchable index filtered by upper
// trigram beside the reading of the chosen hexagram.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { SupportedLanguage } from '../i18n/languages';
import { Icon } from '../shared/Icon';
import type { HexagramBook } from './hexagramBook';
import { filterHexagrams } from './hexagramContent';
import { TRIGRAM_SHAPES } from './hexagramTable';
import { HexagramHero, LineDrawing, ReadingTabs } from './HexagramReading';
import { useHexagramContent } from './useHexagramContent';

export interface HexagramLibraryProps {
  book: HexagramBook;
  language: SupportedLanguage;
}

export function HexagramLibrary({ book, language }: HexagramLibraryProps) {
  const { t } = useTranslation();
  const [selected, setSelected] = useState(1);
  const [search, setSearch] = useState('');
  const [upper, setUpper] = useState<string | null>(null);

  const all = useMemo(() => book.all().map((view) => book.withTrigrams(view)), [book]);
  const shown = useMemo(() => filterHexagrams(all, search, upper), [all, search, upper]);
  const hexagram = all[selected - 1] ?? all[0]!;
  const { content, imageDataUrl, loading } = useHexagramContent(hexagram, language);

  const chooseUpper = (binary: string | null) => {
    setUpper(binary);
    setSearch('');
  };

  return (
    <div className="hexagram-library">
      <aside className="hexagram-index">
        <header className="hexagram-index-header">
          <span className="eyebrow">{t('yijing.library.eyebrow')}</span>
          <h2>{t('yijing.library.title')}</h2>
          <p>{t('yijing.library.description')}</p>
        </header>
        <label className="hexagram-search">
          <Icon name="search" size={16} />
          <input type="search" value={search} placeholder={t('yijing.library.search')} aria-label={t('yijing.library.search')} onChange={(event) => setSearch(event.target.value)} />
        </label>
        <div className="hexagram-filter" role="group" aria-label={t('yijing.library.upper')}>
          <span className="hexagram-filter-label">{t('yijing.library.upper')}</span>
          <span className="hexagram-count">{t('yijing.library.count', { count: shown.length })}</span>
          <button type="button" className={upper === null ? 'hexagram-trigram selected' : 'hexagram-trigram'} data-trigram="all" aria-pressed={upper === null} onClick={() => chooseUpper(null)}>
            {t('yijing.library.all')}
          </button>
          {TRIGRAM_SHAPES.map((shape) => {
            const trigram = book.trigram(shape.key);
            return (
              <button
                key={shape.key}
                type="button"
                className={upper === shape.binary ? 'hexagram-trigram selected' : 'hexagram-trigram'}
                data-trigram={shape.key}
                aria-pressed={upper === shape.binary}
                title={trigram.name}
                onClick={() => chooseUpper(shape.binary)}
              >
                <span aria-hidden="true">{trigram.symbol}</span> {trigram.name}
              </button>
            );
          })}
        </div>
        {shown.length === 0 ? (
          <p className="hexagram-empty">{t('yijing.library.empty')}</p>
        ) : (
          <ul className="hexagram-entries">
            {shown.map((view) => (
              <li key={view.number}>
                <button
                  type="button"
                  className={view.number === hexagram.number ? 'hexagram-entry current' : 'hexagram-entry'}
                  data-number={view.number}
                  aria-current={view.number === hexagram.number ? 'true' : undefined}
                  onClick={() => setSelected(view.number)}
                >
                  <LineDrawing binary={view.binary} className="mini" />
                  <span className="hexagram-entry-text">
                    <small>{t('workshop.hexagram.number', { number: view.number })}</small>
                    <strong>{view.name}</strong>
                    <small>{t('yijing.detail.upperLower', { upper: view.upper.name, lower: view.lower.name })}</small>
                  </span>
                  <span className="hexagram-entry-symbol" aria-hidden="true">
                    {view.symbol}
                  </span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </aside>
      <section className="hexagram-detail" aria-label={t('yijing.library.detail')}>
        <header className="hexagram-detail-header">
          <span className="eyebrow">{t('yijing.library.detail')}</span>
          <span className="hexagram-detail-number">{hexagram.number}</span>
          <div className="hexagram-detail-nav">
            <button type="button" className="secondary-button" data-nav="previous" disabled={hexagram.number <= 1} onClick={() => setSelected(hexagram.number - 1)}>
              {t('yijing.library.previous')}
            </button>
            <button type="button" className="secondary-button" data-nav="next" disabled={hexagram.number >= 64} onClick={() => setSelected(hexagram.number + 1)}>
              {t('yijing.library.next')}
            </button>
          </div>
        </header>
        {content ? (
          <>
            <HexagramHero content={content} hexagram={hexagram} imageDataUrl={imageDataUrl} loading={loading} />
            <ReadingTabs key={hexagram.number} content={content} daily={false} hexagram={hexagram} language={language} />
          </>
        ) : null}
      </section>
    </div>
  );
}
