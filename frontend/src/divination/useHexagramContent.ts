// Loads the service's content and picture of the shown hexagram. The local
// content stands until they arrive; results of an earlier hexagram or
// language are dropped.
import { useEffect, useMemo, useState } from 'react';
import { getHexagramContent, getHexagramImage } from '../host/commands';
import type { SupportedLanguage } from '../i18n/languages';
import type { HexagramView } from './hexagramBook';
import { localContent, mergeContent, readImageDataUrl, readRemoteContent, type ReadingContent } from './hexagramContent';

export interface HexagramContentState {
  content: ReadingContent | null;
  imageDataUrl: string | null;
  loading: boolean;
}

interface Loaded {
  key: string;
  remote: ReadingContent | null;
  imageDataUrl: string | null;
  settled: number;
}

export function useHexagramContent(hexagram: HexagramView | null, language: SupportedLanguage): HexagramContentState {
  const key = hexagram ? `${language}:${hexagram.number}` : '';
  const local = useMemo(() => (hexagram ? localContent(hexagram) : null), [hexagram]);
  const [loaded, setLoaded] = useState<Loaded | null>(null);

  const number = hexagram?.number;
  useEffect(() => {
    if (number === undefined) return;
    let live = true;
    const update = (change: (current: Loaded) => Partial<Loaded>) =>
      setLoaded((previous) => {
        if (!live) return previous;
        const current = previous?.key === key ? previous : { key, remote: null, imageDataUrl: null, settled: 0 };
        return { ...current, ...change(current) };
      });
    getHexagramContent({ number, locale: language })
      .then((reply) => update(() => ({ remote: readRemoteContent(reply, number) })))
      .catch(() => undefined)
      .finally(() => update((current) => ({ settled: current.settled + 1 })));
    getHexagramImage({ number, kind: 'guaxiang' })
      .then((reply) => {
        const dataUrl = readImageDataUrl(reply);
        if (dataUrl) update(() => ({ imageDataUrl: dataUrl }));
      })
      .catch(() => undefined)
      .finally(() => update((current) => ({ settled: current.settled + 1 })));
    return () => {
      live = false;
    };
  }, [key, number, language]);

  const current = loaded?.key === key ? loaded : null;
  const remote = current?.remote ?? null;
  const content = useMemo(() => (local ? mergeContent(local, remote) : null), [local, remote]);
  return { content, imageDataUrl: current?.imageDataUrl ?? null, loading: hexagram !== null && (current?.settled ?? 0) < 2 };
}
