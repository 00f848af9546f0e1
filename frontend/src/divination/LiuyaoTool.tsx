// The liuyao tool: six lines by coins, numbers or hand, the najia chart of the
// base, changed and palace hexagrams, the coin guide, saving and the archive.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteLiuyaoRecord, generateLiuyaoReport, getDesktopPreferences, getLiuyaoRecord, listLiuyaoRecords, saveLiuyaoRecord, setDesktopCoinCode } from '../host/commands';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { localizeGanZhi } from '../i18n/terms';
import { castingTimeFacts } from './casting/castingTime';
import {
  LINE_KINDS,
  buildCast,
  coinLines,
  lineOfKind,
  liuyaoSaveInput,
  najiaChart,
  numberLines,
  recordLines,
  type CastLine,
  type ChartView,
  type LineKind,
  type LiuyaoCast,
  type LiuyaoMethod,
} from './casting/liuyao';
import { CoinGuide } from './CoinGuide';
import { coinStyle, normalizeCoinCode, type CoinCode } from './coinAppearance';
import { loadHexagramBook, useHexagramBook, type HexagramBook } from './hexagramBook';
import {
  CastingForm,
  Ceremony,
  Facts,
  formatCastTime,
  localInputValue,
  parseLocalInput,
  useCastForm,
  useCastRecords,
  useReveal,
  type CastRecord,
  type RecordCommandSet,
  type RecordTextKeys,
  type ToolProps,
} from './workshop';
import { TabList } from '../shared/TabList';

export interface LiuyaoRecord extends CastRecord {
  categoryName: string;
  lines: CastLine[] | null;
  numbers: number[] | null;
}

interface ShownCast {
  lines: CastLine[];
  method: LiuyaoMethod;
  numbers: [number, number, number] | null;
  time: Date;
}

const METHODS: readonly LiuyaoMethod[] = [1, 2, 3];

const COMMANDS: RecordCommandSet = {
  list: (lastId, locale) => listLiuyaoRecords({ lastId, locale }),
  get: (recordId, locale) => getLiuyaoRecord({ recordId, locale }),
  remove: (recordId, locale) => deleteLiuyaoRecord({ recordId, locale }),
  save: (input, locale) => saveLiuyaoRecord({ input, locale }),
  generate: (recordId, locale) => generateLiuyaoReport({ recordId, locale }),
  tool: 'liuyao',
};

const TEXTS: RecordTextKeys = {
  failed: 'workshop.cloud.historyFailed',
  deleted: 'workshop.cloud.deleted',
  deleteFailed: 'workshop.cloud.deleteFailed',
  saved: 'workshop.cloud.saved',
  saveFailed: 'workshop.cloud.saveFailed',
  reportReady: 'workshop.cloud.reportReady',
  deleteConfirm: (t, record: CastRecord) => t('workshop.cloud.deleteConfirm', { matter: record.matter }),
};
const DEFAULT_MANUAL: readonly LineKind[] = Array(6).fill('youngYang');

function numberValue(text: string): number | null {
  return /^\d{1,3}$/.test(text) && Number(text) >= 1 ? Number(text) : null;
}

export function LineDrawing({ value, moving, mark }: { value: 0 | 1; moving?: boolean; mark?: string }) {
  return (
    <span className={`liuyao-line-drawing ${value ? 'yang' : 'yin'}${moving ? ' moving' : ''}`} data-value={value}>
      {value ? <span className="bar" /> : (
        <>
          <span className="bar" />
          <span className="bar" />
        </>
      )}
      {mark ? <span className="liuyao-line-mark">{mark}</span> : null}
    </span>
  );
}

function NajiaTable({ cast, view, time, language }: { cast: LiuyaoCast; view: ChartView; time: Date; language: ReturnType<typeof useCurrentLanguage> }) {
  const { t } = useTranslation();
  const facts = castingTimeFacts(time);
  if (!facts) return <p className="workshop-error">—</p>;
  const chart = najiaChart(cast, view, facts);
  const label = view === 'base' ? 'benGua' : view === 'changed' ? 'bianGua' : 'benGongGua';
  const shown = view === 'base' ? cast.base : view === 'changed' ? cast.changed : null;
  return (
    <div className="liuyao-chart" data-view={view} data-binary={chart.binary}>
      <header className="liuyao-chart-head">
        <span className="liuyao-chart-label">{t(`liuyao:analysis.labels.${label}`)}</span>
        {shown ? (
          <strong className="liuyao-chart-name">
            {shown.symbol} {shown.name}
          </strong>
        ) : null}
        <span className="liuyao-palace" data-palace={chart.palace.palace}>
          {t('workshop.liuyao.palaceName', { palace: localizeGanZhi(chart.palace.palace, language) })} · {t(`workshop.liuyao.palaceType.${chart.palace.type}`)}
        </span>
        {view === 'base' && cast.movingLines.length > 0 ? (
          <span className="liuyao-chart-change">
            {cast.base.name} → {cast.changed.name} · {t('workshop.liuyao.movingCount', { count: cast.movingLines.length })}
          </span>
        ) : null}
      </header>
      <p className="liuyao-time-strip">
        {t('workshop.liuyao.pillars', {
          year: localizeGanZhi(facts.year, language),
          month: localizeGanZhi(facts.month, language),
          day: localizeGanZhi(facts.day, language),
          hour: localizeGanZhi(facts.hour, language),
        })}{' '}
        · {t('workshop.liuyao.voidBranches')} {localizeGanZhi(facts.xunKong, language)} · {formatCastTime(time.toISOString(), language)}
      </p>
      <table className="liuyao-table">
        <thead>
          <tr>
            {['position', 'spirit', 'ganZhi', 'relative', 'hidden', 'line', 'mark'].map((column) => (
              <th key={column}>{t(`workshop.liuyao.column.${column}`)}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {chart.lines.map((line) => (
            <tr key={line.position} data-position={line.position} data-mark={line.mark || undefined}>
              <td>{t(`liuyao:analysis.position.${line.position}`)}</td>
              <td>{t(`liuyao:analysis.spirit.${line.spirit}`)}</td>
              <td className="liuyao-ganzhi">{localizeGanZhi(line.ganZhi, language)}</td>
              <td className="liuyao-relative">{t(`liuyao:analysis.relative.${line.relative}`)}</td>
              <td className="liuyao-hidden">{line.hidden ? `${t(`liuyao:analysis.relative.${line.hidden.relative}`)} ${localizeGanZhi(line.hidden.ganZhi, language)}` : '—'}</td>
              <td>
                <LineDrawing value={line.value} moving={line.movingMark !== '' || line.moved} mark={line.moved ? '◀' : undefined} />
              </td>
              <td>
                {line.movingMark}
                {line.mark ? <span className={`liuyao-shiying ${line.mark}`}>{t(`workshop.liuyao.${line.mark}`)}</span> : null}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function LiuyaoResult({ shown, book, language }: { shown: ShownCast; book: HexagramBook; language: ReturnType<typeof useCurrentLanguage> }) {
  const { t } = useTranslation();
  const cast = useMemo(() => buildCast(shown.lines, book), [shown, book]);
  const [view, setView] = useState<{ of: ShownCast; view: ChartView }>({ of: shown, view: 'base' });
  // A new cast starts on the base view.
  const chartView = view.of === shown ? view.view : 'base';
  const hasMoving = cast.movingLines.length > 0;
  return (
    <div className="liuyao-result" data-base={cast.base.binary} data-changed={cast.changed.binary}>
      <h3 className="liuyao-base-name">
        {cast.base.symbol} {cast.base.name}
      </h3>
      <TabList className="liuyao-view-switch">
        {(['base', 'changed', 'palace'] as const).map((id) => (
          <button key={id} type="button" role="tab" data-view={id} aria-selected={chartView === id} disabled={id === 'changed' && !hasMoving} onClick={() => setView({ of: shown, view: id })}>
            {t(`liuyao:analysis.labels.${id === 'base' ? 'benGua' : id === 'changed' ? 'bianGua' : 'benGongGua'}`)}
          </button>
        ))}
      </TabList>
      <NajiaTable cast={cast} view={chartView} time={shown.time} language={language} />
      <p className="liuyao-trigrams">{t('workshop.liuyao.upperLower', { upper: `${cast.upper.symbol} ${cast.upper.name}`, lower: `${cast.lower.symbol} ${cast.lower.name}` })}</p>
      <p className="liuyao-moving">
        {t('workshop.liuyao.movingLines')}: {hasMoving ? cast.movingLines.join(' · ') : t('workshop.liuyao.noMoving')}
      </p>
      <section className="liuyao-reading">
        <h4>{t('workshop.liuyao.reading')}</h4>
        <p>{cast.base.judgement || cast.base.image}</p>
        {cast.movingLines.map((position) => {
          const line = cast.base.lines[position - 1];
          return (
            <p key={position} className="liuyao-moving-text">
              {line?.text || line?.plainText || '—'}
            </p>
          );
        })}
      </section>
    </div>
  );
}

export default function LiuyaoTool(props: ToolProps) {
  const { onNotify } = props;
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const book = useHexagramBook(language);
  const reveal = useReveal();
  const [numbers, setNumbers] = useState<[string, string, string]>(['', '', '']);
  const [manual, setManual] = useState<LineKind[]>([...DEFAULT_MANUAL]);
  const [shown, setShown] = useState<ShownCast | null>(null);
  const [coin, setCoin] = useState<CoinCode>('CLASSIC');
  const [coinSaving, setCoinSaving] = useState(false);
  const [guideOpen, setGuideOpen] = useState(false);
  const records = useCastRecords<LiuyaoRecord>(props, language, COMMANDS, TEXTS);
  const { setRecord, setView, setError } = records;
  const form = useCastForm<LiuyaoMethod>(1, setShown, setRecord);
  const { method, category, matter, timeText, setMethod, setCategory, setMatter, setTimeText, dropResult } = form;
  const notify = useRef(onNotify);
  useEffect(() => {
    notify.current = onNotify;
  });

  useEffect(() => {
    let live = true;
    getDesktopPreferences().then(
      (preferences) => {
        if (live) setCoin(normalizeCoinCode(preferences.coinCode));
      },
      () => {
        if (live) notify.current(t('workshop.coin.preferenceFailed'));
      },
    );
    return () => {
      live = false;
    };
    // Read once on mount; the notice text is taken in the language of that moment.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const cast = () => {
    setError('');
    if (!category) return setError(t('liuyao:basic.categoryEmpty'));
    if (!matter.trim()) return setError(t('workshop.validation.matter'));
    const time = parseLocalInput(timeText);
    if (!time || !castingTimeFacts(time)) return setError(t('workshop.validation.dateTime'));
    let lines: CastLine[];
    let numberSet: [number, number, number] | null = null;
    if (method === 2) {
      const values = numbers.map(numberValue);
      if (values.some((value) => value == null)) return setError(t('liuyao:basic.numberEmptyTip'));
      numberSet = values as [number, number, number];
      lines = numberLines(numberSet[0], numberSet[1], numberSet[2]);
    } else if (method === 3) {
      lines = manual.map(lineOfKind);
    } else {
      lines = coinLines();
    }
    setShown(null);
    setRecord(null);
    setView('chart');
    reveal.start(method === 1 ? 'liuyao-coin' : 'liuyao-lines', method === 1 ? 1900 : 650, () => {
      setShown({ lines, method, numbers: numberSet, time });
      onNotify(t('workshop.calculated'));
    });
  };

  const save = () =>
    records.save(async () => {
      if (!shown || !category) return null;
      const chinese = await loadHexagramBook('zh-Hans');
      return liuyaoSaveInput(shown.lines, { categoryKey: category, categoryName: t(`liuyao:category.${category}`), matter, method: shown.method, numbers: shown.numbers, time: shown.time }, chinese);
    });

  const restore = (full: LiuyaoRecord) => {
    const lines = recordLines(full.lines);
    const time = new Date(full.qikeTime);
    if (!lines || Number.isNaN(time.getTime())) return null;
    return () => {
      setShown({ lines, method: ([1, 2, 3] as const).find((m) => m === full.method) ?? 1, numbers: full.method === 2 && full.numbers?.length === 3 ? (full.numbers as [number, number, number]) : null, time });
      setTimeText(localInputValue(time));
      if (full.method === 3) setManual(lines.map((line) => line.kind));
      setMatter(full.matter);
      setCategory(full.categoryKey ?? 'other');
      setMethod(([1, 2, 3] as const).find((m) => m === full.method) ?? 1);
      setNumbers(full.numbers?.length === 3 ? (full.numbers.map(String) as [string, string, string]) : ['', '', '']);
    };
  };

  const chooseCoin = (code: CoinCode) => {
    if (coinSaving || code === coin) return;
    const previous = coin;
    setCoin(code);
    setCoinSaving(true);
    setDesktopCoinCode(code)
      .then((preferences) => {
        setCoin(normalizeCoinCode(preferences.coinCode));
        onNotify(t('workshop.coin.preferenceSaved'));
      })
      .catch(() => {
        setCoin(previous);
        onNotify(t('workshop.coin.preferenceFailed'));
      })
      .finally(() => setCoinSaving(false));
  };

  const style = coinStyle(coin);
  const baseOf = (r: LiuyaoRecord) => {
    const lines = recordLines(r.lines);
    return lines && book ? buildCast(lines, book).base : null;
  };

  return (
    <section className="casting-tool liuyao-tool" data-tool="liuyao">
      <CastingForm
        namespace="liuyao"
        methods={METHODS}
        {...form.fields}
        castDisabled={reveal.running != null}
        onCast={cast}
      >
        {method === 1 ? (
          // Named first by the style it shows, then by what it opens.
          <button
            type="button"
            className="liuyao-coin-button"
            onClick={() => setGuideOpen(true)}
            aria-label={`${t(style.nameKey)} · ${t('workshop.coin.open')}`}
          >
            <img src={style.yang} alt="" width={36} height={36} />
            <img src={style.yin} alt="" width={36} height={36} />
            <span>{t(style.nameKey)}</span>
          </button>
        ) : null}
        {method === 2 ? (
          <div className="liuyao-numbers">
            {(['lower', 'upper', 'moving'] as const).map((name, i) => (
              <label key={name} className="workshop-field">
                <span>{t(`workshop.liuyao.numbers.${name}`)}</span>
                <input
                  name={`number-${name}`}
                  inputMode="numeric"
                  value={numbers[i]}
                  onChange={(event) => {
                    const next = [...numbers] as [string, string, string];
                    next[i] = event.target.value.replace(/\D/g, '').slice(0, 3);
                    setNumbers(next);
                    dropResult();
                  }}
                />
              </label>
            ))}
          </div>
        ) : null}
        {method === 3 ? (
          <div className="liuyao-manual">
            {manual.map((kind, i) => (
              <label key={i} className="workshop-field">
                <span>{t(`liuyao:analysis.position.${i + 1}`)}</span>
                <select
                  name={`line-${i + 1}`}
                  value={kind}
                  onChange={(event) => {
                    const next = [...manual];
                    next[i] = event.target.value as LineKind;
                    setManual(next);
                    dropResult();
                  }}
                >
                  {LINE_KINDS.map((option) => (
                    <option key={option} value={option}>
                      {t(`liuyao:analysis.kind.${option}`)}
                    </option>
                  ))}
                </select>
              </label>
            ))}
          </div>
        ) : null}
      </CastingForm>
      {records.panel({
        toolName: t('workshop.tool.liuyao.title'),
        namespace: 'liuyao',
        row: (r) => {
          const base = baseOf(r);
          return {
            symbol: base?.symbol ?? '卦',
            title: base?.name ?? t('workshop.cloud.legacyRecord'),
          };
        },
        restore,
        report: { symbol: '易', eyebrowKey: 'workshop.cloud.reportEyebrow', titleKey: 'workshop.cloud.reportTitle' },
        reportContext: (r) => `${t('workshop.tool.liuyao.title')} · ${baseOf(r)?.name ?? r.matter}`,
        chat: (r) => ({ refType: 'najia_liuyao', title: [baseOf(r)?.name, r.matter].filter(Boolean).join(' · ') }),
        ceremony: reveal.running ? <Ceremony variant={reveal.running} onSkip={reveal.skip} coinFace={style.yang} /> : null,
        result: shown && book ? (
          <>
            <Facts
              rows={[
                [t('workshop.facts.category'), category ? t(`liuyao:category.${category}`) : '—'],
                [t('workshop.facts.method'), t(`liuyao:result.method.${shown.method}`)],
                [t('workshop.facts.matter'), matter.trim()],
                [t('workshop.facts.time'), formatCastTime(shown.time.toISOString(), language)],
              ]}
            />
            <LiuyaoResult shown={shown} book={book} language={language} />
          </>
        ) : null,
        onSave: save,
      })}
      {guideOpen ? <CoinGuide current={coin} busy={coinSaving} onChoose={chooseCoin} onClose={() => setGuideOpen(false)} /> : null}
    </section>
  );
}
