// The birthplace picker: a province, city and district of mainland China from
// the embedded region tree, or a country and city of the service's place
// directory. It answers one place; its callers open and close it.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { listRegionCities, listRegionCountries, searchRegionCities } from '../host/commands';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import {
  acceptRegionTree,
  acceptTraditionalNames,
  CHINA_TIMEZONE,
  chinaSelection,
  chooseCityKey,
  cascadeCenter,
  CITY_SEARCH_DELAY_MS,
  displayRegionName,
  filterCities,
  filterCountries,
  formatCoordinates,
  internationalSelection,
  readCities,
  readCountries,
  regionCityKey,
  resolveCascade,
  searchChinaRegions,
  sortByName,
  splitRegionLabel,
  type CascadeChoice,
  type ChinaRegionNode,
  type RegionCity,
  type RegionCountry,
  type RegionPickerSelection,
  type TraditionalNames,
} from './regions';
import { useDialogFocus } from '../shared/useDialogFocus';

export type { RegionPickerSelection };
/** The place the picker answers (the record editor's name for it). */
export type RegionPlace = RegionPickerSelection;

export interface RegionPickerDialogProps {
  /** The place currently stored by the caller, or the empty text. */
  currentLabel: string;
  onClose: () => void;
  onConfirm: (place: RegionPickerSelection) => void;
}

type Mode = 'china' | 'international';

async function fetchJson(path: string): Promise<unknown> {
  const response = await fetch(path);
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  return response.json();
}

/** One level of the cascade: display names shown, simplified names as values. */
function LevelSelect(props: { label: string; nodes: ChinaRegionNode[]; value: string; show: (name: string) => string; onChange: (name: string) => void }) {
  return (
    <label>
      <span>{props.label}</span>
      <select value={props.value} disabled={props.nodes.length === 0} onChange={(event) => props.onChange(event.target.value)}>
        {props.nodes.map((node) => (
          <option key={node.name} value={node.name}>
            {props.show(node.name)}
          </option>
        ))}
      </select>
    </label>
  );
}

export function RegionPickerDialog({ currentLabel, onClose, onConfirm }: RegionPickerDialogProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const dialogRef = useRef<HTMLElement>(null);
  useDialogFocus(dialogRef, onClose);

  const [tree, setTree] = useState<ChinaRegionNode | null>(null);
  const [names, setNames] = useState<TraditionalNames | null>(null);
  // Each visit to a mode is an attempt; a failure belongs to the attempt that saw it.
  const [chinaAttempt, setChinaAttempt] = useState(0);
  const [chinaFailure, setChinaFailure] = useState(-1);
  const [centerMissing, setCenterMissing] = useState(false);

  const parts = useMemo(() => splitRegionLabel(currentLabel, language, names), [currentLabel, language, names]);
  const [mode, setMode] = useState<Mode>(() => (splitRegionLabel(currentLabel, language, null).length >= 3 || language === 'zh-Hans' ? 'china' : 'international'));

  const [search, setSearch] = useState('');
  const initialChoice = (list: readonly string[]): CascadeChoice => ({ province: list[0] ?? '', city: list[1] ?? '', district: list[2] ?? '' });
  const [choice, setChoice] = useState<CascadeChoice>(() => initialChoice(parts.length >= 3 ? parts : []));
  const partsKey = parts.join('\n');
  const [seenPartsKey, setSeenPartsKey] = useState(partsKey);
  if (seenPartsKey !== partsKey) {
    // A label naming a district sets the three levels; anything shorter leaves them.
    setSeenPartsKey(partsKey);
    if (parts.length >= 3) setChoice(initialChoice(parts));
  }

  const needNames = language === 'zh-Hant';
  useEffect(() => {
    if (mode !== 'china') return;
    let live = true;
    const fail = () => {
      if (live) setChinaFailure(chinaAttempt);
    };
    if (!tree) {
      fetchJson('/china-regions.json')
        .then((value) => {
          const accepted = acceptRegionTree(value);
          if (!live) return;
          if (accepted) setTree(accepted);
          else fail();
        })
        .catch(fail);
    }
    if (needNames && !names) {
      fetchJson('/china-region-names-hant.json')
        .then((value) => {
          const accepted = acceptTraditionalNames(value);
          if (!live) return;
          if (accepted) setNames(accepted);
          else fail();
        })
        .catch(fail);
    }
    return () => {
      live = false;
    };
    // Loaded data ends the need; only a new visit or language starts another attempt.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [mode, chinaAttempt, needNames]);

  const localError = chinaFailure === chinaAttempt || centerMissing;
  const loadingTree = mode === 'china' && tree === null && !localError;
  const loadingNames = mode === 'china' && needNames && names === null && !localError;
  const chinaReady = tree !== null && (!needNames || names !== null);
  const nodes = useMemo(() => resolveCascade(tree, choice), [tree, choice]);
  const hits = useMemo(() => searchChinaRegions(tree, search, language, names), [tree, search, language, names]);
  const searching = search.trim().length >= 2 && tree !== null;
  const show = (name: string) => displayRegionName(name, language, names);

  // International mode.
  const [countries, setCountries] = useState<RegionCountry[] | null>(null);
  const [internationalAttempt, setInternationalAttempt] = useState(0);
  const [countriesFailure, setCountriesFailure] = useState(-1);
  const [countryFilter, setCountryFilter] = useState('');
  const [countryCode, setCountryCode] = useState('');
  const [cities, setCities] = useState<RegionCity[]>([]);
  const [cityText, setCityText] = useState(() => (mode === 'international' ? (splitRegionLabel(currentLabel, language, null)[1] ?? '') : ''));
  const [cityKey, setCityKey] = useState('');
  const [citiesAnswer, setCitiesAnswer] = useState<{ request: string; failed: boolean } | null>(null);
  const labelCountry = parts[0] ?? '';
  const labelCity = parts[1] ?? '';

  useEffect(() => {
    if (mode !== 'international' || countries !== null) return;
    let live = true;
    listRegionCountries({ locale: language })
      .then((reply) => {
        if (!live) return;
        const list = sortByName(readCountries(reply));
        if (list.length === 0) {
          setCountriesFailure(internationalAttempt);
          return;
        }
        setCountries(list);
        setCountryCode((list.find((country) => country.name === labelCountry) ?? list[0])?.iso ?? '');
      })
      .catch(() => live && setCountriesFailure(internationalAttempt));
    return () => {
      live = false;
    };
    // The label's country is read once, when the list arrives.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [mode, countries, internationalAttempt]);

  const cityRequest = [countryCode, cityText.trim(), language].join('\n');
  const cityKeyRef = useRef(cityKey);
  useEffect(() => {
    cityKeyRef.current = cityKey;
  }, [cityKey]);
  useEffect(() => {
    if (mode !== 'international' || countryCode === '') return;
    const query = cityText.trim();
    let live = true;
    const timer = window.setTimeout(
      () => {
        const call = query.length >= 2 ? searchRegionCities({ countryCode, query, locale: language }) : listRegionCities({ countryCode, locale: language });
        call
          .then((reply) => {
            if (!live) return;
            // Outside the host nothing answers, which counts as a failure.
            if (reply === undefined) throw new Error('DESKTOP_HOST_REQUIRED');
            const list = sortByName(readCities(reply));
            setCities(list);
            setCityKey(chooseCityKey(list, cityKeyRef.current, labelCity));
            setCitiesAnswer({ request: cityRequest, failed: false });
          })
          .catch(() => {
            if (!live) return;
            setCities([]);
            setCityKey('');
            setCitiesAnswer({ request: cityRequest, failed: true });
          });
      },
      query.length >= 2 ? CITY_SEARCH_DELAY_MS : 0,
    );
    return () => {
      live = false;
      window.clearTimeout(timer);
    };
    // The label's city only seeds a selection; it does not start a request.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [mode, countryCode, cityText, language]);

  const countriesFailed = countriesFailure === internationalAttempt;
  const loadingCountries = mode === 'international' && countries === null && !countriesFailed;
  const loadingCities = mode === 'international' && countryCode !== '' && citiesAnswer?.request !== cityRequest;
  const internationalError = countriesFailed || (citiesAnswer?.request === cityRequest && citiesAnswer.failed);
  const switchMode = (next: Mode) => {
    if (next === mode) return;
    setMode(next);
    if (next === 'china') {
      setChinaAttempt((value) => value + 1);
      setCenterMissing(false);
    } else {
      setInternationalAttempt((value) => value + 1);
    }
  };

  const shownCountries = useMemo(() => filterCountries(countries ?? [], countryFilter), [countries, countryFilter]);
  const shownCities = useMemo(() => filterCities(cities, cityText), [cities, cityText]);
  const country = countries?.find((item) => item.iso === countryCode);
  const city = cities.find((item) => regionCityKey(item) === cityKey);
  const internationalLoading = loadingCountries || loadingCities;

  const center = cascadeCenter(nodes);
  const chinaConfirmable = chinaReady && nodes.district !== undefined && center !== null;
  const canConfirm = mode === 'china' ? chinaConfirmable : city !== undefined && country !== undefined;

  const confirm = () => {
    if (mode === 'china') {
      const selection = chinaSelection(nodes);
      if (selection) onConfirm(selection);
      else setCenterMissing(true);
      return;
    }
    if (country && city) onConfirm(internationalSelection(country, city));
  };

  const busy = loadingTree || loadingNames || internationalLoading;

  return (
    <div
      className="region-picker-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <section ref={dialogRef} className="region-picker-dialog" role="dialog" aria-modal="true" aria-labelledby="region-picker-title" aria-busy={busy}>
        <header className="region-picker-header">
          <Icon name="map" size={17} />
          <div>
            <span className="eyebrow">{t('region.eyebrow').toUpperCase()}</span>
            <h2 id="region-picker-title">{t('region.title')}</h2>
            <p>{t('region.subtitle')}</p>
          </div>
          <button type="button" className="auth-close" aria-label={t('region.close')} onClick={onClose}>
            ×
          </button>
        </header>
        <nav className="region-mode-tabs" aria-label={t('region.mode')}>
          {(['china', 'international'] as const).map((item) => (
            <button key={item} type="button" className={mode === item ? 'selected' : undefined} aria-current={mode === item ? 'true' : undefined} onClick={() => switchMode(item)}>
              {t(`region.mode.${item}`)}
            </button>
          ))}
        </nav>
        <div className="region-picker-content">
          {mode === 'china' ? (
            <>
              <label className="region-search-field">
                <span>{t('region.searchChina')}</span>
                <span className="region-input">
                  <Icon name="search" size={14} />
                  <input type="search" value={search} placeholder={t('region.searchChinaPlaceholder')} onChange={(event) => setSearch(event.target.value)} />
                </span>
              </label>
              {!chinaReady ? (
                localError ? (
                  <p className="region-picker-error" role="alert">
                    {t('region.localError')}
                  </p>
                ) : (
                  <p className="region-picker-status">{t('region.loading')}</p>
                )
              ) : searching ? (
                <div className="region-search-results" role="listbox" aria-label={t('region.searchChina')}>
                  {hits.map((hit) => (
                    <button
                      key={`${hit.province.name}/${hit.city.name}/${hit.district.name}`}
                      type="button"
                      role="option"
                      aria-selected={false}
                      onClick={() => {
                        setChoice({ province: hit.province.name, city: hit.city.name, district: hit.district.name });
                        setSearch('');
                      }}
                    >
                      <strong>{show(hit.district.name)}</strong>
                      <small>{[show(hit.province.name), show(hit.city.name)].join(' · ')}</small>
                    </button>
                  ))}
                  {hits.length === 0 && <p className="region-picker-status">{loadingTree ? t('region.loading') : t('region.empty')}</p>}
                </div>
              ) : (
                <div className="region-select-grid">
                  <LevelSelect label={t('region.province')} nodes={nodes.provinces} value={nodes.choice.province} show={show} onChange={(province) => setChoice({ province, city: '', district: '' })} />
                  <LevelSelect label={t('region.city')} nodes={nodes.cities} value={nodes.choice.city} show={show} onChange={(city) => setChoice({ province: nodes.choice.province, city, district: '' })} />
                  <LevelSelect label={t('region.district')} nodes={nodes.districts} value={nodes.choice.district} show={show} onChange={(district) => setChoice({ ...nodes.choice, district })} />
                </div>
              )}
              {chinaReady && nodes.province && nodes.city && nodes.district && center && (
                <p className="region-selection-preview">
                  <Icon name="map" size={15} />
                  <span>{[show(nodes.province.name), show(nodes.city.name), show(nodes.district.name)].join(' · ')}</span>
                  <small>{`${CHINA_TIMEZONE} · ${formatCoordinates(center.longitude, center.latitude)}`}</small>
                </p>
              )}
            </>
          ) : (
            <>
              <div className="region-international-grid">
                <label>
                  <span>{t('region.country')}</span>
                  <span className="region-input">
                    <Icon name="search" size={14} />
                    <input type="search" value={countryFilter} placeholder={t('region.searchCountry')} onChange={(event) => setCountryFilter(event.target.value)} />
                  </span>
                  <select
                    aria-label={t('region.country')}
                    value={countryCode}
                    disabled={shownCountries.length === 0}
                    onChange={(event) => {
                      setCountryCode(event.target.value);
                      setCityKey('');
                      setCityText('');
                    }}
                  >
                    {shownCountries.map((item) => (
                      <option key={item.iso} value={item.iso}>
                        {`${item.name} · ${item.iso}`}
                      </option>
                    ))}
                  </select>
                </label>
                <label>
                  <span>{t('region.city')}</span>
                  <span className="region-input">
                    <Icon name="search" size={14} />
                    <input type="search" value={cityText} disabled={countryCode === ''} placeholder={t('region.searchCity')} onChange={(event) => setCityText(event.target.value)} />
                  </span>
                  <select aria-label={t('region.city')} value={cityKey} disabled={shownCities.length === 0} onChange={(event) => setCityKey(event.target.value)}>
                    {shownCities.map((item) => (
                      <option key={regionCityKey(item)} value={regionCityKey(item)}>
                        {item.name}
                      </option>
                    ))}
                  </select>
                </label>
              </div>
              {internationalLoading && <p className="region-picker-status">{t('region.loading')}</p>}
              {internationalError && (
                <p className="region-picker-error" role="alert">
                  {t('region.networkError')}
                </p>
              )}
              {!internationalLoading && !internationalError && country && city && (
                <p className="region-selection-preview">
                  <Icon name="map" size={15} />
                  <span>{[country.name, city.name].join(' · ')}</span>
                  <small>{`${city.timezone} · ${formatCoordinates(city.longitude, city.latitude)}`}</small>
                </p>
              )}
            </>
          )}
        </div>
        <footer className="region-picker-footer">
          <button type="button" className="secondary-button" onClick={onClose}>
            {t('region.cancel')}
          </button>
          <button type="button" className="primary-button" disabled={!canConfirm} onClick={confirm}>
            <Icon name="check" size={14} />
            {t('region.confirm')}
          </button>
        </footer>
      </section>
    </div>
  );
}

export default RegionPickerDialog;
