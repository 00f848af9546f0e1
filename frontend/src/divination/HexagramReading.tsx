// The reading of one hexagram, shared by the library and the daily draw: the
// hero with its picture and the reading tabs.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../shared/Icon';
import { SafeRichText } from '../shared/SafeRichText';
import type { HexagramWithTrigrams } from './hexagramBook';
import { verdictTone, type ContentDimension, type ReadingContent } from './hexagramContent';
import { TabList } from '../shared/TabList';

/** The six lines drawn top line first, as the binary is written. */
export function LineDrawing({ binary, className = '' }: { binary: string; className?: string }) {
  return (
    <span className={`hexagram-lines ${className}`.trim()} aria-hidden="true">
      {[...binary].map((bit, index) => (
        <span key={index} className={bit === '1' ? 'hexagram-line yang' : 'hexagram-line yin'} />
      ))}
    </span>
  );
}

export interface HexagramHeroProps {
  content: ReadingContent;
  hexagram: HexagramWithTrigrams;
  imageDataUrl: string | null;
  loading: boolean;
}

export function HexagramHero({ content, hexagram, imageDataUrl, loading }: HexagramHeroProps) {
  const { t } = useTranslation();
  const remote = content.source === 'remote';
  return (
    <section className="hexagram-hero" data-number={hexagram.number}>
      <div className="hexagram-hero-figure">
        {imageDataUrl ? (
          <img className="hexagram-hero-image" src={imageDataUrl} alt={content.name} />
        ) : (
          <span className="hexagram-hero-symbol" aria-hidden="true">
            {hexagram.symbol}
          </span>
        )}
        <LineDrawing binary={hexagram.binary} />
      </div>
      <div className="hexagram-hero-text">
        <div className="hexagram-hero-marks">
          <span className="eyebrow">{t('workshop.hexagram.number', { number: hexagram.number })}</span>
          <span className={remote ? 'hexagram-source remote' : 'hexagram-source local'} data-source={content.source}>
            <Icon name={remote ? 'cloud' : 'check'} size={14} />
            {t(remote ? 'yijing.content.remote' : 'yijing.content.local')}
          </span>
          {loading ? <span className="hexagram-loader" role="status" aria-label={t('yijing.content.loading')} /> : null}
        </div>
        <h2 className="hexagram-hero-name">{content.name}</h2>
        <p className="hexagram-hero-trigrams">{t('yijing.detail.upperLower', { upper: hexagram.upper.name, lower: hexagram.lower.name })}</p>
        <blockquote className="hexagram-hero-quote">{hexagram.image || hexagram.judgement}</blockquote>
      </div>
    </section>
  );
}

type TabId = 'yunshi' | 'baihua' | 'quanjie' | 'jiexi' | 'zhanduan';

function tabsFor(language: string): TabId[] {
  const chinese = language === 'zh-Hans' || language === 'zh-Hant';
  return chinese ? ['yunshi', 'baihua', 'quanjie', 'jiexi', 'zhanduan'] : ['yunshi', 'quanjie', 'jiexi', 'zhanduan'];
}

const AREAS = [
  ['fortune', 'yi:zhanduan.shiyun'],
  ['wealth', 'yi:zhanduan.caiyun'],
  ['career', 'yi:zhanduan.shiye'],
  ['relationship', 'yi:zhanduan.hunlian'],
  ['health', 'yi:zhanduan.shenti'],
] as const;

function DimensionCard({ title, dimension }: { title: string; dimension: ContentDimension }) {
  const { t } = useTranslation();
  const tone = verdictTone(dimension.ji);
  return (
    <article className="hexagram-dimension" data-tone={tone}>
      <header>
        <h4>{title}</h4>
        {dimension.ji ? <span className={`hexagram-verdict ${tone}`}>{t(`yi:ji.${dimension.ji}`, { defaultValue: dimension.ji })}</span> : null}
      </header>
      {dimension.summary ? <SafeRichText content={dimension.summary} /> : null}
      {AREAS.map(([member, label]) =>
        dimension[member] ? (
          <section key={member} className="hexagram-area" data-area={member}>
            <h5>{t(label)}</h5>
            <SafeRichText content={dimension[member]} />
          </section>
        ) : null,
      )}
    </article>
  );
}

function lineName(t: (key: string) => string, hexagram: HexagramWithTrigrams, index: number): string {
  const yang = hexagram.binary[5 - index] === '1';
  return t(`yi:hexagram.line${index + 1}.${yang ? 'yang' : 'yin'}`);
}

function ZhanduanTab({ content, daily, hexagram }: { content: ReadingContent; daily: boolean; hexagram: HexagramWithTrigrams }) {
  const { t } = useTranslation();
  const [line, setLine] = useState<number | null>(null);
  const picker = !daily && hexagram.lines.length === 6;
  const selected = picker ? line : null;
  const yao = content.zhanduanData?.yao ?? [];
  const dimension =
    selected === null
      ? (content.zhanduanData?.gua ?? null)
      : (yao.find((entry) => entry.position === String(selected + 1)) ?? yao[selected] ?? null);
  const title = selected === null ? t('yijing.detail.whole') : lineName(t, hexagram, selected);
  return (
    <div className="hexagram-zhanduan">
      {picker ? (
        <div className="hexagram-line-picker" role="group" aria-label={t('yijing.detail.selectLine')}>
          <p>{t('yijing.detail.selectLine')}</p>
          <button type="button" className={selected === null ? 'hexagram-pick selected' : 'hexagram-pick'} aria-pressed={selected === null} onClick={() => setLine(null)}>
            {t('yijing.detail.whole')}
          </button>
          {[5, 4, 3, 2, 1, 0].map((index) => (
            <button
              key={index}
              type="button"
              className={selected === index ? 'hexagram-pick line selected' : 'hexagram-pick line'}
              data-line={index + 1}
              aria-pressed={selected === index}
              onClick={() => setLine((current) => (current === index ? null : index))}
            >
              <span className={hexagram.binary[5 - index] === '1' ? 'hexagram-line yang' : 'hexagram-line yin'} aria-hidden="true" />
              {lineName(t, hexagram, index)}
            </button>
          ))}
        </div>
      ) : null}
      {selected !== null ? (
        <div className="hexagram-line-text">
          <p className="classical">{hexagram.lines[selected]?.text}</p>
          <p>{hexagram.lines[selected]?.plainText}</p>
        </div>
      ) : null}
      {dimension ? <DimensionCard title={title} dimension={dimension} /> : <SafeRichText content={content.zhanduan || hexagram.judgement} />}
    </div>
  );
}

export interface ReadingTabsProps {
  content: ReadingContent;
  daily: boolean;
  hexagram: HexagramWithTrigrams;
  language: string;
}

/** Remount with the hexagram as key: the first tab is selected again for each hexagram. */
export function ReadingTabs({ content, daily, hexagram, language }: ReadingTabsProps) {
  const { t } = useTranslation();
  const tabs = tabsFor(language);
  const [chosen, setChosen] = useState<TabId>('yunshi');
  const tab = tabs.includes(chosen) ? chosen : 'yunshi';
  const plainLines = hexagram.lines.map((line) => line.plainText).filter(Boolean).join('\n\n');

  const body = () => {
    switch (tab) {
      case 'yunshi':
        return <SafeRichText content={content.yunshi || content.zhanduan || hexagram.judgement} />;
      case 'baihua':
        return <SafeRichText content={content.baihua || plainLines} />;
      case 'quanjie':
        return (
          <div className="hexagram-quanjie">
            <aside className="hexagram-quanjie-side">
              <LineDrawing binary={hexagram.binary} />
              <span className="hexagram-quanjie-symbol" aria-hidden="true">
                {hexagram.symbol}
              </span>
              <span>
                {hexagram.upper.symbol} {hexagram.upper.name}
              </span>
              <span>
                {hexagram.lower.symbol} {hexagram.lower.name}
              </span>
            </aside>
            <SafeRichText content={content.quanjie || hexagram.judgement} />
          </div>
        );
      case 'jiexi': {
        const jiexi = content.jiexi;
        return (
          <div className="hexagram-jiexi">
            {jiexi?.tuZhong ? (
              <section>
                <h4>{t('yi:jiexi.tuZhong')}</h4>
                <SafeRichText content={jiexi.tuZhong} />
              </section>
            ) : null}
            <section>
              <h4>{t('yi:jiexi.xiangJie')}</h4>
              {jiexi?.keXiang ? <h5>{jiexi.keXiang}</h5> : null}
              <SafeRichText content={jiexi?.explain || hexagram.image} />
            </section>
            {jiexi && jiexi.items.length > 0 ? (
              <ol className="hexagram-jiexi-items">
                {jiexi.items.map((item, index) => (
                  <li key={index}>
                    <SafeRichText content={item} />
                  </li>
                ))}
              </ol>
            ) : null}
          </div>
        );
      }
      case 'zhanduan':
        return <ZhanduanTab content={content} daily={daily} hexagram={hexagram} />;
    }
  };

  return (
    <section className="hexagram-tabs">
      <TabList className="hexagram-tab-list">
        {tabs.map((id) => (
          <button key={id} type="button" role="tab" data-tab={id} aria-selected={tab === id} className={tab === id ? 'hexagram-tab selected' : 'hexagram-tab'} onClick={() => setChosen(id)}>
            {t(`yi:tab.${id}`)}
          </button>
        ))}
      </TabList>
      <div className="hexagram-tab-body" role="tabpanel" data-tab={tab}>
        {body()}
      </div>
    </section>
  );
}
