// The preferences tab: interface language, the casting-coin style kept on
// this computer, and the application's own information.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { COIN_STYLES, normalizeCoinCode, type CoinCode } from '../divination/coinAppearance';
import { getDesktopPreferences, setDesktopCoinCode } from '../host/commands';
import { LanguageSwitcher } from '../i18n/LanguageSwitcher';
import type { AccountTabProps } from './accountShared';

export function PreferencesTab(props: AccountTabProps) {
  const { t } = useTranslation();
  const [coin, setCoin] = useState<CoinCode>('CLASSIC');
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const { failureText, onNotify, runtime } = props;

  useEffect(() => {
    let live = true;
    getDesktopPreferences()
      .then((preferences) => {
        if (live && !savingRef.current) setCoin(normalizeCoinCode(preferences.coinCode));
      })
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, []);

  const choose = async (code: CoinCode) => {
    if (savingRef.current) return;
    savingRef.current = true;
    setSaving(true);
    try {
      const preferences = await setDesktopCoinCode(code);
      setCoin(normalizeCoinCode(preferences.coinCode));
      onNotify(t('account.preferences.saved'));
    } catch (failure) {
      onNotify(failureText(failure, 'account.preferences.saveFailed'));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const lines: readonly [string, string][] = [
    ['mine:version', runtime.version],
    ['account.platform', runtime.platform],
    ['account.channel', runtime.distributionChannel],
    ['account.apiEnvironment', runtime.apiOrigin],
  ];

  return (
    <div className="account-preferences">
      <section className="account-card account-language">
        <span className="eyebrow">{t('account.preferences.languageEyebrow')}</span>
        <h2>{t('common:languages.selectLanguage')}</h2>
        <p className="account-hint">{t('account.preferences.languageHint')}</p>
        <div className="account-language-row">
          <span>{t('language.label')}</span>
          <LanguageSwitcher />
        </div>
        <small>{t('account.preferences.languageSync')}</small>
      </section>
      <section className="account-card account-coins">
        <span className="eyebrow">{t('account.preferences.coinEyebrow')}</span>
        <h2>{t('account.preferences.coinTitle')}</h2>
        <p className="account-hint">{t('account.preferences.coinHint')}</p>
        <div className="account-coin-grid">
          {COIN_STYLES.map((style) => (
            <button
              key={style.code}
              type="button"
              data-coin={style.code}
              className={coin === style.code ? 'account-coin selected' : 'account-coin'}
              aria-pressed={coin === style.code}
              disabled={saving}
              onClick={() => void choose(style.code)}
            >
              <span className="account-coin-faces">
                <img src={style.yang} alt="" width={36} height={36} />
                <img src={style.yin} alt="" width={36} height={36} />
              </span>
              <strong>{t(style.nameKey)}</strong>
              <small>{style.code}</small>
            </button>
          ))}
        </div>
      </section>
      <section className="account-card account-about">
        <span className="eyebrow">{t('account.aboutEyebrow')}</span>
        <h2>{t('mine:menu.about')}</h2>
        <p className="account-hint">{t('account.aboutHint')}</p>
        <div className="account-about-body">
          <img src="/zuvo-mark.svg" width={56} height={56} alt={t('app.brand')} />
          <dl>
            {lines.map(([key, value]) => (
              <div key={key} data-line={key}>
                <dt>{t(key)}</dt>
                <dd>{value}</dd>
              </div>
            ))}
          </dl>
        </div>
      </section>
    </div>
  );
}
