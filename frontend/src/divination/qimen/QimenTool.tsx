// The qimen tool: question, time and chart settings, the cast (the engine is
// loaded on first use), the board, and saving and reopening records.
import { lazy, Suspense, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  deleteQimenRecord,
  generateQimenReport,
  getDesktopPreferences,
  getQimenRecord,
  getQimenReport,
  listQimenRecords,
  saveQimenRecord,
  setDesktopQimenPreferences,
} from '../../host/commands';
import type { DesktopPreferences } from '../../host/types';
import { useCurrentLanguage } from '../../i18n/useCurrentLanguage';
import {
  CategoryField,
  genericRecordTexts,
  localInputValue,
  MatterField,
  parseLocalInput,
  TimeField,
  useCastForm,
  useCastRecords,
  type CastRecord,
  type RecordCommandSet,
  type ToolProps,
} from '../workshop';
import { QimenBoard, useQimenWords } from './QimenBoard';
import type { DingJuMethod, QimenChart } from './qimenEngine';
import { purposeOfCategory, qimenSaveInput, restoreQimen, type QimenRecord } from './qimenRecord';

const RegionPickerDialog = lazy(() => import('../../calendar/RegionPickerDialog'));

type ShownRecord = QimenRecord & CastRecord;

/** The archive reads records by the shared fields; a qimen record's time is its `divineAt`. */
function asCastRecord(value: unknown): unknown {
  if (typeof value !== 'object' || value === null) return value;
  const record = value as Record<string, unknown>;
  if (Array.isArray(record.items)) return { ...record, items: record.items.map(asCastRecord) };
  return 'divineAt' in record ? { ...record, qikeTime: record.divineAt, method: 0 } : record;
}

const COMMANDS: RecordCommandSet = {
  list: (lastId, locale) => listQimenRecords({ lastId, locale }).then(asCastRecord),
  // The record itself carries no report; a finished one is read again with it.
  get: async (recordId, locale) => {
    const record = await getQimenRecord({ recordId, locale });
    const finished = (record as { status?: unknown } | undefined)?.status === 2;
    return asCastRecord(finished ? await getQimenReport({ recordId, locale }) : record);
  },
  remove: (recordId, locale) => deleteQimenRecord({ recordId, locale }),
  save: (input, locale) => saveQimenRecord({ input, locale }).then(asCastRecord),
  generate: (recordId, locale) => generateQimenReport({ recordId, locale }),
  tool: 'qimen',
};

const TEXTS = genericRecordTexts('workshop.tool.qimen.title');

interface Settings {
  dingJuMethod: DingJuMethod;
  showAnGan: boolean;
  trueSolarEnabled: boolean;
  trueSolarCity: string;
  trueSolarLongitude: number | null;
}

function settingsOf(preferences: DesktopPreferences): Settings {
  const longitude = preferences.qimenTrueSolarLongitude;
  return {
    dingJuMethod: preferences.qimenDingJuMethod === 'zhirun' ? 'zhirun' : 'chaibu',
    showAnGan: preferences.qimenShowAnGan === true,
    trueSolarEnabled: preferences.qimenTrueSolarEnabled === true,
    trueSolarCity: typeof preferences.qimenTrueSolarCity === 'string' ? preferences.qimenTrueSolarCity : '',
    trueSolarLongitude: typeof longitude === 'number' && Number.isFinite(longitude) ? longitude : null,
  };
}

const DEFAULT_SETTINGS: Settings = { dingJuMethod: 'chaibu', showAnGan: false, trueSolarEnabled: false, trueSolarCity: '', trueSolarLongitude: null };

export default function QimenTool(props: ToolProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const { group, look } = useQimenWords(language);
  const [settings, setSettings] = useState<Settings>(DEFAULT_SETTINGS);
  const [picking, setPicking] = useState(false);
  const [shown, setShown] = useState<{ chart: QimenChart; castAt: Date; category: string; matter: string } | null>(null);
  const [selected, setSelected] = useState('5');
  const [casting, setCasting] = useState(false);
  const records = useCastRecords<ShownRecord>(props, language, COMMANDS, TEXTS);
  const { setRecord, setView, setError } = records;
  const form = useCastForm<0>(0, setShown, setRecord);
  const { category, matter, timeText, setCategory, setMatter, setTimeText, dropResult } = form;
  const notify = useRef(props.onNotify);
  useEffect(() => {
    notify.current = props.onNotify;
  });

  useEffect(() => {
    let live = true;
    getDesktopPreferences().then(
      (preferences) => {
        if (live) setSettings(settingsOf(preferences));
      },
      () => {
        if (live) notify.current(t('workshop.qimen.preferenceFailed'));
      },
    );
    return () => {
      live = false;
    };
  }, [t]);

  const store = (next: Settings) => {
    setSettings(next);
    setDesktopQimenPreferences({
      dingJuMethod: next.dingJuMethod,
      showAnGan: next.showAnGan,
      trueSolarCity: next.trueSolarCity,
      trueSolarEnabled: next.trueSolarEnabled,
      trueSolarLongitude: next.trueSolarLongitude,
    }).then(
      (answer) => setSettings(settingsOf(answer)),
      () => props.onNotify(t('workshop.qimen.preferenceFailed')),
    );
  };

  const setMethod = (method: DingJuMethod) => {
    if (method === settings.dingJuMethod) return;
    dropResult();
    store({ ...settings, dingJuMethod: method });
  };
  const toggleTrueSolar = (on: boolean) => {
    if (on && settings.trueSolarLongitude === null) return setPicking(true);
    dropResult();
    store({ ...settings, trueSolarEnabled: on });
  };

  const cast = async () => {
    setError('');
    if (!category) return setError(t('qimen:form.categoryEmpty'));
    if (!matter.trim()) return setError(t('qimen:form.matterEmpty'));
    const castAt = parseLocalInput(timeText);
    if (!castAt) return setError(t('workshop.validation.dateTime'));
    if (settings.trueSolarEnabled && settings.trueSolarLongitude === null) {
      props.onNotify(t('workshop.qimen.locationRequired'));
      return setPicking(true);
    }
    setCasting(true);
    try {
      const { calculateQimen } = await import('./qimenEngine');
      const on = settings.trueSolarEnabled && settings.trueSolarLongitude !== null;
      const chart = calculateQimen({
        date: castAt,
        lateZiSect: 1,
        dingJuMethod: settings.dingJuMethod,
        location: on ? settings.trueSolarCity : '',
        purpose: purposeOfCategory(category),
        trueSolar: on ? { cityName: settings.trueSolarCity, longitude: settings.trueSolarLongitude! } : null,
      });
      setShown({ chart, castAt, category, matter });
      setSelected(chart.zhiFuGong);
      setRecord(null);
      setView('chart');
      props.onNotify(t('workshop.calculated'));
    } catch {
      setError(t('qimen:result.calcFailed'));
    } finally {
      setCasting(false);
    }
  };

  const save = () => records.save(() => (shown && category ? (qimenSaveInput(category, matter, shown.castAt, shown.chart) as unknown as Record<string, unknown> | null) : null));

  const restore = (full: ShownRecord) => {
    const restored = restoreQimen(full);
    if (!restored) return null;
    return () => {
      setCategory(restored.category);
      setMatter(restored.matter);
      setTimeText(localInputValue(restored.castAt));
      setSettings((now) => ({
        ...now,
        dingJuMethod: restored.method,
        trueSolarEnabled: restored.trueSolar.enabled,
        trueSolarCity: restored.trueSolar.enabled ? restored.trueSolar.city : now.trueSolarCity,
        trueSolarLongitude: restored.trueSolar.longitude ?? now.trueSolarLongitude,
      }));
      setShown({ chart: restored.chart, castAt: restored.castAt, category: restored.category, matter: restored.matter });
      setSelected(restored.selected);
    };
  };

  const trueSolarOn = settings.trueSolarEnabled;
  return (
    <section className="casting-tool qimen-tool" data-tool="qimen">
      <form
        className="workshop-form"
        onSubmit={(event) => {
          event.preventDefault();
          void cast();
        }}
      >
        <div className="workshop-method-switch" role="radiogroup" aria-label={t('qimen:settings.method')}>
          {(['chaibu', 'zhirun'] as const).map((method) => (
            <button key={method} type="button" role="radio" data-method={method} aria-checked={settings.dingJuMethod === method} className={settings.dingJuMethod === method ? 'selected' : ''} onClick={() => setMethod(method)}>
              {t(`qimen:settings.${method}`)}
            </button>
          ))}
        </div>
        <p className="qimen-note">{t(settings.dingJuMethod === 'zhirun' ? 'qimen:settings.zhiRunDesc' : 'qimen:settings.schoolNote')}</p>
        <CategoryField namespace="liuyao" value={category} onChange={form.fields.onCategory} />
        <MatterField value={matter} onChange={form.fields.onMatter} />
        <TimeField value={timeText} onChange={form.fields.onTime} />
        <fieldset className="qimen-settings">
          <legend>{t('qimen:settings.title')}</legend>
          <label className="qimen-switch">
            <input type="checkbox" name="showAnGan" checked={settings.showAnGan} onChange={(event) => store({ ...settings, showAnGan: event.target.checked })} />
            <span>{t('qimen:settings.showAnGan')}</span>
          </label>
          <label className="qimen-switch">
            <input type="checkbox" name="trueSolar" checked={trueSolarOn} onChange={(event) => toggleTrueSolar(event.target.checked)} />
            <span>{t('qimen:settings.trueSolar')}</span>
          </label>
          <small className="qimen-note">
            {trueSolarOn && settings.trueSolarCity ? t('qimen:settings.trueSolarDescOn', { city: settings.trueSolarCity }) : t('qimen:settings.trueSolarDesc')}
          </small>
          {trueSolarOn ? (
            <button type="button" className="qimen-place-button" onClick={() => setPicking(true)}>
              {settings.trueSolarCity || t('qimen:settings.trueSolarNoCity')}
            </button>
          ) : null}
        </fieldset>
        <button type="submit" className="workshop-cast" disabled={casting}>
          {casting ? t('qimen:result.casting') : t('workshop.form.cast')}
        </button>
      </form>
      {records.panel({
        toolName: t('workshop.tool.qimen.title'),
        namespace: 'qimen',
        row: (r) => {
          const ju = (r.pan as Partial<QimenChart> | null)?.juShu;
          return {
            symbol: '奇',
            title: ju ? t('qimen:pan.juTitle', { dun: t(`qimen:dun.${ju.type}`), num: ju.number, yuan: group('yuan', ju.yuan) }) : r.matter,
          };
        },
        rowDetail: (r) => {
          const purpose = r.purpose ?? purposeOfCategory(r.categoryKey ?? '');
          return look(`purpose.${purpose}`) ?? purpose;
        },
        restore,
        report: { symbol: '奇', reportType: 'qimen', eyebrowKey: 'workshop.cloud.reportEyebrowGeneric', titleKey: 'workshop.cloud.reportTitleGeneric' },
        result: shown ? <QimenBoard chart={shown.chart} language={language} selected={selected} showAnGan={settings.showAnGan} onSelect={setSelected} /> : null,
        onSave: save,
      })}
      {picking ? (
        <Suspense fallback={null}>
          <RegionPickerDialog
            currentLabel={settings.trueSolarCity}
            onClose={() => {
              setPicking(false);
              // A switch turned on without a place cannot stay on.
              if (settings.trueSolarEnabled && settings.trueSolarLongitude === null) store({ ...settings, trueSolarEnabled: false });
            }}
            onConfirm={(place) => {
              setPicking(false);
              dropResult();
              store({ ...settings, trueSolarEnabled: true, trueSolarCity: place.label, trueSolarLongitude: place.longitude });
            }}
          />
        </Suspense>
      ) : null}
    </section>
  );
}
