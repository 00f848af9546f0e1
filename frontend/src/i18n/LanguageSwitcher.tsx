import { useTranslation } from 'react-i18next';
import { LANGUAGE_OPTIONS, toSupportedLanguage } from './languages';
import { currentLanguage } from './setup';

/** The interface-language select of the title bar and the account preferences. */
export function LanguageSwitcher() {
  const { t, i18n } = useTranslation();
  const label = t('language.label');
  return (
    <label className="language-switcher">
      <span className="visually-hidden">{label}</span>
      <select
        aria-label={label}
        value={currentLanguage(i18n)}
        onChange={(event) => void i18n.changeLanguage(toSupportedLanguage(event.target.value))}
      >
        {LANGUAGE_OPTIONS.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </label>
  );
}
