// The coin guide: the style chooser, the two faces of the chosen style and
// how three faces make each of the four line kinds.
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useDialogFocus } from '../shared/useDialogFocus';
import { COIN_STYLES, coinStyle, normalizeCoinCode, type CoinCode } from './coinAppearance';

const KINDS = [
  { kind: 'youngYang', value: 1, faces: ['yang', 'yin', 'yin'] },
  { kind: 'youngYin', value: 0, faces: ['yang', 'yang', 'yin'] },
  { kind: 'oldYang', value: 1, faces: ['yang', 'yang', 'yang'] },
  { kind: 'oldYin', value: 0, faces: ['yin', 'yin', 'yin'] },
] as const;

export function CoinGuide({ current, busy, onChoose, onClose }: { current: CoinCode; busy: boolean; onChoose: (code: CoinCode) => void; onClose: () => void }) {
  const { t } = useTranslation();
  const dialog = useRef<HTMLDivElement>(null);
  const style = coinStyle(current);

  // Focus in on open and back to the opener on close, Escape, Tab kept inside.
  useDialogFocus(dialog, onClose);

  return (
    <div className="coin-guide-backdrop" onClick={(event) => event.target === event.currentTarget && onClose()}>
      <div className="coin-guide" role="dialog" aria-modal="true" aria-label={t('coin:guide.title')} ref={dialog}>
        <header>
          <h3>{t('coin:guide.title')}</h3>
          <button type="button" className="coin-guide-close" onClick={onClose}>
            {t('workshop.coin.close')}
          </button>
        </header>
        <label className="workshop-field">
          <span>{t('coin:appearance.title')}</span>
          <select name="coinCode" value={current} disabled={busy} onChange={(event) => onChoose(normalizeCoinCode(event.target.value))}>
            {COIN_STYLES.map((entry) => (
              <option key={entry.code} value={entry.code}>
                {t(entry.nameKey)}
              </option>
            ))}
          </select>
        </label>
        <p>{t('coin:appearance.description')}</p>
        <div className="coin-guide-faces">
          {(['yang', 'yin'] as const).map((side) => (
            <figure key={side}>
              <img src={style[side]} alt={t(`coin:side.${side}`)} width={72} height={72} />
              <figcaption>{t(`coin:side.${side}`)}</figcaption>
            </figure>
          ))}
        </div>
        <p className="coin-guide-rule">{t('coin:guide.rule')}</p>
        <ul className="coin-guide-kinds">
          {KINDS.map((entry) => (
            <li key={entry.kind} data-kind={entry.kind}>
              <span className={`liuyao-line-drawing ${entry.value ? 'yang' : 'yin'}`}>
                <span className="bar" />
                {entry.value ? null : <span className="bar" />}
              </span>
              <span className="coin-guide-coins">
                {entry.faces.map((side, i) => (
                  <img key={i} src={style[side]} alt={t(`coin:side.${side}`)} width={28} height={28} />
                ))}
              </span>
              <span>{t(`coin:guide.${entry.kind}`)}</span>
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}
