import { useTranslation } from 'react-i18next';
import type { SupportedLanguage } from './languages';
import { currentLanguage } from './setup';

/** The current interface language; the component renders again when it changes. */
export function useCurrentLanguage(): SupportedLanguage {
  const { i18n } = useTranslation();
  return currentLanguage(i18n);
}
