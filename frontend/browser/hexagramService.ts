// A stand-in for the host's hexagram commands, layered over the scripted
// bridge: content and pictures per hexagram (each with an optional delay),
// the daily state kept in memory, and the daily analysis. A test shapes it
// through `window.__hexagrams`; every other command goes to the bridge.

export interface HexagramService {
  /** Number → the content reply; a number without one answers a fallback. */
  contents: Record<number, Record<string, unknown>>;
  /** Number → milliseconds before its content and picture answer. */
  delays: Record<number, number>;
  /** Numbers whose content request has answered, in order. */
  answered: number[];
  imageDataUrl: string;
  daily: Record<string, unknown> | null;
  analysis: Record<string, unknown> | null;
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Command name → the error text it fails with. */
  failures: Record<string, string>;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installHexagramService(): void {
  // An 8×8 lossless WebP in the tool's red.
  const imageDataUrl = 'data:image/webp;base64,UklGRh4AAABXRUJQVlA4TBEAAAAvB8ABAAfQopY2pv+BiOh/AAA=';
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  const service = {
    contents: {} as Record<number, Record<string, unknown>>,
    delays: {} as Record<number, number>,
    answered: [] as number[],
    imageDataUrl,
    daily: null as Record<string, unknown> | null,
    analysis: null as Record<string, unknown> | null,
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    failures: {} as Record<string, string>,
  };
  (window as unknown as { __hexagrams: typeof service }).__hexagrams = service;
  const after = <T,>(ms: number, value: () => T) => new Promise<T>((resolve) => setTimeout(() => resolve(value()), ms));
  const fallback = (number: number) => ({
    baihua: null, fallback: true, imageFolk: null, imageGuaxiang: null, jiexi: null, name: '', number,
    quanjie: null, requestedLang: null, source: 'remote', yunshi: null, zhanduan: null, zhanduanData: null,
  });
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    const number = Number(args.number);
    switch (cmd) {
      case 'get_hexagram_content':
        return after(service.delays[number] ?? 5, () => {
          service.answered.push(number);
          return service.contents[number] ?? fallback(number);
        });
      case 'get_hexagram_image':
        return after(service.delays[number] ?? 5, () => ({ dataUrl: service.imageDataUrl }));
      case 'get_daily_hexagram_state':
        return after(5, () => service.daily);
      case 'save_daily_hexagram_state':
        return after(5, () => {
          service.daily = args.input as Record<string, unknown>;
          return service.daily;
        });
      case 'get_daily_hexagram_analysis':
        return after(5, () => service.analysis);
      default:
        return undefined;
    }
  };
  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      const failure = service.failures[cmd];
      if (cmd.includes('hexagram')) service.calls.push({ cmd, args });
      if (failure !== undefined) return new Promise((_, reject) => setTimeout(() => reject(failure), 5));
      return answer(cmd, args) ?? (inner ? inner.invoke(cmd, args, options) : Promise.reject(`Command ${cmd} not found`));
    },
  };
  Object.defineProperty(window, '__ZUVO_HOST__', {
    configurable: true,
    get: () => (inner ? outer : undefined),
    set: (value: Bridge) => {
      inner = value;
    },
  });
}
