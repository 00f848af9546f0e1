// The reference dictionary of the interface language: its chunk is fetched the
// first time that language is shown; an answer for a language that is no
// longer shown changes nothing.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { loadBaziTranslations } from './baziTranslations';
import type { SupportedLanguage } from '../../i18n/languages';

export type DictionaryState = 'loading' | 'ready' | 'error';

type Loader = typeof loadBaziTranslations;

export function useBaziDictionary(language: SupportedLanguage, load: Loader = loadBaziTranslations): DictionaryState {
  const { i18n } = useTranslation();
  const [settled, setSettled] = useState<{ language: SupportedLanguage; state: DictionaryState } | null>(null);
  const request = useRef(0);
  // A language shown again starts afresh: an earlier failure is not kept.
  const [shownLanguage, setShownLanguage] = useState(language);
  if (shownLanguage !== language) {
    setShownLanguage(language);
    setSettled(null);
  }
  const present = i18n.hasResourceBundle(language, 'bazi');

  useEffect(() => {
    const ticket = ++request.current;
    if (i18n.hasResourceBundle(language, 'bazi')) return undefined;
    load(i18n, language).then(
      () => {
        if (ticket === request.current) setSettled({ language, state: 'ready' });
      },
      () => {
        if (ticket === request.current) setSettled({ language, state: 'error' });
      },
    );
    return () => {
      // A later language (or leaving) makes this answer stale.
      request.current += 1;
    };
  }, [i18n, language, load]);

  if (settled?.language === language) return settled.state;
  return present ? 'ready' : 'loading';
}
