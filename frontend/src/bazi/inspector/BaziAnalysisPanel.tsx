// The analysis tab: a local reading of the selected chart cell from the
// reference dictionary. Nothing here reaches the network.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { SupportedLanguage } from '../../i18n/languages';
import {
  localizeElement,
  localizeGanZhi,
  localizeGrowthPhase,
  localizeRelation,
  localizeShenSha,
  localizeSoundElement,
  localizeTenGod,
} from '../../i18n/terms';
import { useCurrentLanguage } from '../../i18n/useCurrentLanguage';
import { SafeRichText } from '../../shared/SafeRichText';
import type { Inspection } from '../canvasTypes';
import { elementOf, type ChartRecord, type DecoratedPillarCell } from '../engine';
import {
  branchMeaningKey,
  CONTEXT_MEMBERS,
  defaultInspectorPillar,
  dictionaryText,
  INSPECTOR_ELEMENT_COLORS,
  isTextInLanguage,
  palaceMeaningKey,
  PILLAR_NAMES,
  pillarContextKeys,
  splitContextList,
  stemMeaningKey,
  tenGodMeaningKey,
} from './inspectorModel';

const DAY_MASTER = '日主';

export interface BaziAnalysisPanelProps {
  /** The shown chart (after the chart settings). */
  record: ChartRecord;
  /** The selection of this record, or null. */
  inspection: Inspection | null;
}

/** A stem or branch in its element's colour. */
function Glyph({ char, element, language }: { char: string; element: string; language: SupportedLanguage }) {
  // The colour comes from the sheet's [data-tint] rules (see ChartSheet).
  return (
    <b className="inspector-glyph" data-tint={element in INSPECTOR_ELEMENT_COLORS ? element : undefined}>
      {localizeGanZhi(char, language)}
    </b>
  );
}

function Pair({ pillar, language }: { pillar: Pick<DecoratedPillarCell, 'stem' | 'branch' | 'branchElement'>; language: SupportedLanguage }) {
  return (
    <span className="inspector-pair">
      <Glyph char={pillar.stem} element={elementOf(pillar.stem)} language={language} />
      <Glyph char={pillar.branch} element={pillar.branchElement} language={language} />
    </span>
  );
}

/** One dictionary entry as a rich block; a text not written in the interface language is held back. */
function RichMeaning({ entry }: { entry: string }) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const text = dictionaryText(t, entry);
  if (!text) return <p className="inspector-muted">{t('analysis.empty')}</p>;
  if (!isTextInLanguage(text, language)) return <p className="inspector-muted">{t('analysis.translationPending')}</p>;
  return <SafeRichText content={text} className="inspection-rich-text" />;
}

/** Short terms as chips, or a quiet line when there are none. */
function Chips({ items, empty }: { items: string[]; empty: string }) {
  if (items.length === 0) return <p className="inspector-muted">{empty}</p>;
  return (
    <ul className="inspector-chips">
      {items.map((item, index) => (
        <li key={`${index}-${item}`}>{item}</li>
      ))}
    </ul>
  );
}

function MeaningCard({ title, children, detail }: { title: ReactNode; children: ReactNode; detail?: string }) {
  return (
    <section className="inspector-card meaning-card">
      <h3>{title}</h3>
      {children}
      {detail && <p className="inspector-detail">{detail}</p>}
    </section>
  );
}

interface MeaningCardsProps {
  inspection: Inspection | null;
  pillar: DecoratedPillarCell;
  position: number;
  language: SupportedLanguage;
}

function MeaningCards({ inspection, pillar, position, language }: MeaningCardsProps) {
  const { t } = useTranslation();
  if (inspection && (inspection.kind === 'stemRelations' || inspection.kind === 'branchRelations')) {
    return (
      <MeaningCard title={t('analysis.relationsTitle')} detail={t('analysis.relationsDetail')}>
        <Chips items={inspection.relations.map((note) => localizeRelation(note, language))} empty={t('chart.relation.none')} />
      </MeaningCard>
    );
  }
  const kind = inspection?.kind ?? 'stem';
  const value = inspection && 'value' in inspection ? inspection.value : pillar.stem;
  const pair = <Pair pillar={pillar} language={language} />;
  switch (kind) {
    case 'hidden':
      return (
        <MeaningCard title={t('analysis.hiddenTitle')} detail={t('analysis.hiddenDetail')}>
          <ul className="inspector-hidden-stems">
            {pillar.hiddenStems.map((hidden) => (
              <li key={hidden.stem}>
                <Glyph char={hidden.stem} element={hidden.element} language={language} />
                <span>{localizeElement(hidden.element, language)}</span>
                <span aria-hidden="true">→</span>
                <span>{localizeTenGod(hidden.tenGod, language)}</span>
              </li>
            ))}
          </ul>
        </MeaningCard>
      );
    case 'growth':
    case 'selfSeat':
      return (
        <MeaningCard
          title={t(kind === 'growth' ? 'analysis.growthTitle' : 'analysis.selfSeatTitle')}
          detail={t(kind === 'growth' ? 'analysis.growthDetail' : 'analysis.selfSeatDetail')}
        >
          <p className="inspector-value">
            <strong>{localizeGrowthPhase(value, language)}</strong>
            {pair}
          </p>
        </MeaningCard>
      );
    case 'melodicElement':
      return (
        <MeaningCard title={t('analysis.melodicElementTitle')} detail={t('analysis.melodicElementDetail')}>
          <p className="inspector-value">
            <strong>{localizeSoundElement(value, language)}</strong>
            {pair}
          </p>
        </MeaningCard>
      );
    case 'shenSha':
      return (
        <MeaningCard title={t('analysis.shenShaTitle')} detail={t('analysis.shenShaDetail')}>
          <Chips items={pillar.shenSha.map((star) => localizeShenSha(star, language))} empty={t('analysis.noShenSha')} />
        </MeaningCard>
      );
    case 'branch':
      return (
        <MeaningCard title={t('analysis.branchMeaning')}>
          <RichMeaning entry={branchMeaningKey(value)} />
        </MeaningCard>
      );
    case 'tenGod':
      if (value !== DAY_MASTER) {
        const palace = PILLAR_NAMES[position];
        return (
          <>
            <MeaningCard title={t('analysis.tenGodMeaning', { value: localizeTenGod(value, language) })}>
              <RichMeaning entry={tenGodMeaningKey(value)} />
            </MeaningCard>
            {palace && (
              <MeaningCard title={t('analysis.palaceMeaning', { pillar: t(`chart.pillar.${palace}`) })}>
                <RichMeaning entry={palaceMeaningKey(value, position)} />
              </MeaningCard>
            )}
          </>
        );
      }
      return (
        <MeaningCard title={t('analysis.dayMasterTitle')} detail={t('analysis.dayMasterDetail')}>
          <RichMeaning entry={stemMeaningKey(pillar.stem)} />
        </MeaningCard>
      );
    default:
      return (
        <MeaningCard title={t('analysis.stemMeaning')}>
          <RichMeaning entry={stemMeaningKey(value)} />
        </MeaningCard>
      );
  }
}

/** What the pillar stands for: its people, time, space, body and objects, body part and life stage. */
function PillarContextCard({ position, pillar, language }: { position: number; pillar: DecoratedPillarCell; language: SupportedLanguage }) {
  const { t } = useTranslation();
  const keys = pillarContextKeys(position);
  if (!keys) return null;
  const groups = CONTEXT_MEMBERS.map((member) => ({
    member,
    title: dictionaryText(t, keys.category(member)),
    items: splitContextList(dictionaryText(t, keys.relation(member))),
  })).filter((group) => group.items.length > 0);
  return (
    <section className="inspector-card pillar-context-card" data-position={position}>
      <h3>
        {t('analysis.pillarContext')}
        <span>{t(`chart.pillar.${PILLAR_NAMES[position]}`)}</span>
        <Pair pillar={pillar} language={language} />
      </h3>
      {groups.map((group) => (
        <div key={group.member} className="pillar-context-group" data-member={group.member}>
          <h4>{group.title}</h4>
          <Chips items={group.items} empty="" />
        </div>
      ))}
      <h4>{t('analysis.bodyProjection')}</h4>
      <RichMeaning entry={keys.body} />
      <h4>{t('analysis.lifeStage')}</h4>
      <RichMeaning entry={keys.stage} />
    </section>
  );
}

export function BaziAnalysisPanel({ record, inspection }: BaziAnalysisPanelProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const cell = inspection && 'pillar' in inspection ? inspection : null;
  const pillar = cell?.pillar ?? defaultInspectorPillar(record);
  const position = cell?.pillarIndex ?? 2;
  const relation = inspection !== null && cell === null;
  return (
    <div className="bazi-analysis-panel" data-kind={inspection?.kind ?? 'overview'}>
      <header className="inspector-hero">
        <p className="eyebrow">{t('analysis.eyebrow').toLocaleUpperCase()}</p>
        <h2>{inspection?.label ?? t('analysis.dayPillarOverview', { name: record.name })}</h2>
        <p className="inspector-detail">{t('analysis.localDisclosure')}</p>
      </header>
      {!inspection && (
        <div className="inspector-hint">
          <strong>{t('analysis.selectHintTitle')}</strong>
          <p>{t('analysis.selectHint')}</p>
        </div>
      )}
      {!relation && (
        <dl className="inspector-facts">
          <div>
            <dt>{t('chart.row.stem')}</dt>
            <dd>
              <Glyph char={pillar.stem} element={elementOf(pillar.stem)} language={language} />
            </dd>
          </div>
          <div>
            <dt>{t('chart.row.branch')}</dt>
            <dd>
              <Glyph char={pillar.branch} element={pillar.branchElement} language={language} />
            </dd>
          </div>
          <div>
            <dt>{t('chart.row.tenGod')}</dt>
            <dd>{position === 2 ? t('chart.dayMaster') : localizeTenGod(pillar.tenGod, language)}</dd>
          </div>
        </dl>
      )}
      <MeaningCards inspection={inspection} pillar={pillar} position={position} language={language} />
      {!relation && position >= 0 && position <= 3 && <PillarContextCard position={position} pillar={pillar} language={language} />}
      <p className="inspector-footnote">{t('analysis.traditionalReference')}</p>
    </div>
  );
}
