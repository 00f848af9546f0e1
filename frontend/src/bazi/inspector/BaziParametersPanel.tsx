// The parameters tab: how the shown chart was calculated, and the chart
// settings of the window as switches.
import { useTranslation } from 'react-i18next';
import { Icon } from '../../shared/Icon';
import type { BaziSettings } from '../canvasTypes';
import { useLunarBirthText } from '../engineHooks';
import { displayBirthDate, type ChartRecord } from '../engine';

type SwitchKey = keyof BaziSettings;

// The order of the switches, with their label keys; descriptions are the same key + "Desc".
const SWITCHES: ReadonlyArray<readonly [SwitchKey, string]> = [
  ['isMangPai', 'parameters.mangPai'],
  ['showTmsZhu', 'parameters.tms'],
  ['showShenSha', 'parameters.shenSha'],
  ['showLiuShi', 'parameters.liuShi'],
  ['lateZiSect', 'parameters.lateZi'],
  ['reverseZhuOrder', 'parameters.reverse'],
  ['forceSouthHemisphere', 'parameters.south'],
];

export interface BaziParametersPanelProps {
  record: ChartRecord;
  settings: BaziSettings;
  onSettingsChange: (change: Partial<BaziSettings>) => void;
  onEditRecord: () => void;
}

export function timeStandardValueKey(record: Pick<ChartRecord, 'isSolarTime' | 'isDST'>): string {
  if (record.isSolarTime) return 'parameters.timeStandardValue';
  return record.isDST ? 'parameters.timeStandardDst' : 'parameters.timeStandardStandard';
}

/** Longitude, then latitude, four decimals each; null without a longitude. */
export function coordinatesText(record: Pick<ChartRecord, 'birthLongitude' | 'birthLatitude'>): string | null {
  if (record.birthLongitude === null || !Number.isFinite(record.birthLongitude)) return null;
  const latitude = record.birthLatitude !== null && Number.isFinite(record.birthLatitude) ? record.birthLatitude : 0;
  return `${record.birthLongitude.toFixed(4)}, ${latitude.toFixed(4)}`;
}

export function BaziParametersPanel({ record, settings, onSettingsChange, onEditRecord }: BaziParametersPanelProps) {
  const { t } = useTranslation();
  const lunar = useLunarBirthText(record);
  const coordinates = coordinatesText(record);
  const rows: Array<readonly [string, string]> = [
    ['parameters.solar', displayBirthDate(record)],
    ['parameters.lunar', lunar],
    ['parameters.place', record.birthPlace],
    ['parameters.timeStandard', t(timeStandardValueKey(record))],
  ];
  if (record.isSolarTime) rows.push(['parameters.coordinates', coordinates ?? t('parameters.notSet')]);
  if (record.isUnknownTime) rows.push(['parameters.unknownHour', t('parameters.yes')]);
  rows.push(['parameters.lateRat', t(settings.lateZiSect ? 'parameters.lateRatNextDay' : 'parameters.lateRatValue')]);
  rows.push(['parameters.version', t('parameters.versionValue')]);

  return (
    <div className="bazi-parameters-panel">
      <p className="inspector-callout">{t('parameters.callout')}</p>
      <dl className="inspector-parameter-rows">
        {rows.map(([key, value]) => (
          <div key={key} data-parameter={key.slice('parameters.'.length)}>
            <dt>{t(key)}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <section className="inspector-card inspector-live-settings">
        <p className="eyebrow">{t('parameters.liveEyebrow').toLocaleUpperCase()}</p>
        <h3>{t('parameters.liveTitle')}</h3>
        <p className="inspector-detail">{t('parameters.liveHint')}</p>
        <ul>
          {SWITCHES.map(([key, label]) => {
            const on = settings[key];
            const disabled = key === 'lateZiSect' && record.isUnknownTime;
            return (
              <li key={key}>
                <button
                  type="button"
                  role="switch"
                  className="inspector-switch"
                  data-setting={key}
                  aria-checked={on}
                  disabled={disabled}
                  onClick={() => onSettingsChange({ [key]: !on })}
                >
                  <span className="inspector-switch-text">
                    <strong>{t(label)}</strong>
                    <small>{t(`${label}Desc`)}</small>
                    <em>{t(key === 'forceSouthHemisphere' ? 'parameters.scopeSession' : 'parameters.scopeGlobal')}</em>
                  </span>
                  <span className="inspector-switch-track" aria-hidden="true" />
                </button>
              </li>
            );
          })}
        </ul>
      </section>
      <button type="button" className="secondary-button inspector-edit" onClick={onEditRecord}>
        <Icon name="edit" size={15} />
        {t('parameters.edit')}
      </button>
    </div>
  );
}
