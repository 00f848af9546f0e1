// The activity glossary per interface language. Each language's texts are a
// chunk of their own, fetched the first time that language is shown.
import { useEffect, useState } from 'react';
import type { SupportedLanguage } from '../../i18n/languages';
import { ACTIVITY_CATEGORY_INDEX, ACTIVITY_KEYS, FEATURED_ACTIVITY_KEYS, type ActivityTexts } from './activityKeys';

export interface ActivityEntry {
  category: string;
  feature: boolean;
  key: string;
  label: string;
  note: string;
}

export type ActivityTable = readonly ActivityEntry[];

/** A language's table and the English one that stands in for a missing entry. */
export interface ActivityTables {
  table: ActivityTable;
  english: ActivityTable;
}

export function buildActivityTable(texts: ActivityTexts): ActivityTable {
  return ACTIVITY_KEYS.map((key, index) => {
    const [label, note] = texts.entries[index] ?? [key, ''];
    return {
      category: texts.categories[ACTIVITY_CATEGORY_INDEX[index] ?? 0] ?? '',
      feature: FEATURED_ACTIVITY_KEYS.has(key),
      key,
      label,
      note,
    };
  });
}

const LOADERS: Readonly<Record<SupportedLanguage, () => Promise<{ default: ActivityTexts }>>> = {
  'zh-Hans': () => import('./text-zh-Hans'),
  'zh-Hant': () => import('./text-zh-Hant'),
  en: () => import('./text-en'),
  es: () => import('./text-es'),
  ja: () => import('./text-ja'),
  ko: () => import('./text-ko'),
  th: () => import('./text-th'),
};

const loaded = new Map<SupportedLanguage, Promise<ActivityTable>>();

export function loadActivityTable(language: SupportedLanguage): Promise<ActivityTable> {
  let table = loaded.get(language);
  if (!table) {
    table = LOADERS[language]().then((module) => buildActivityTable(module.default));
    // A failed fetch may be retried on the next render.
    table.catch(() => loaded.delete(language));
    loaded.set(language, table);
  }
  return table;
}

export async function loadActivityTables(language: SupportedLanguage): Promise<ActivityTables> {
  const [table, english] = await Promise.all([loadActivityTable(language), loadActivityTable('en')]);
  return { table, english };
}

/** The entry of a key in the language, else in English, else nothing. */
export function lookupActivity(tables: ActivityTables | null, key: string): ActivityEntry | undefined {
  if (!tables) return undefined;
  return tables.table.find((entry) => entry.key === key) ?? tables.english.find((entry) => entry.key === key);
}

/** The tables of the language once loaded; null while they load. */
export function useActivityTables(language: SupportedLanguage): ActivityTables | null {
  const [state, setState] = useState<{ language: SupportedLanguage; tables: ActivityTables } | null>(null);
  useEffect(() => {
    let live = true;
    loadActivityTables(language).then(
      (tables) => {
        if (live) setState({ language, tables });
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [language]);
  return state && state.language === language ? state.tables : null;
}
