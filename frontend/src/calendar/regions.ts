// The region picker's logic: the China region tree and its traditional
// names, label parsing, the province–city–district cascade and search, and
// the international country and city lists. Free of React.
import { collator } from '../shared/intlFormats';

export interface RegionCenter {
  longitude: number;
  latitude: number;
}

export interface ChinaRegionNode {
  name: string;
  center?: RegionCenter;
  districts?: ChinaRegionNode[];
}

export type TraditionalNames = Readonly<Record<string, string>>;

export interface RegionPickerSelection {
  city: string;
  country: string;
  district: string;
  label: string;
  latitude: number;
  longitude: number;
  province: string;
  timezone: string;
}

export interface RegionCountry {
  geonameid: number | null;
  iso: string;
  name: string;
}

export interface RegionCity {
  alternatenames: string;
  asciiname: string;
  countryCode: string;
  geonameid: number | null;
  latitude: number;
  longitude: number;
  name: string;
  timezone: string;
}

export const CHINA_TIMEZONE = 'Asia/Shanghai';
export const CHINA_SEARCH_LIMIT = 60;
export const CITY_SEARCH_DELAY_MS = 280;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The tree's shape check: an object with a text name and a non-empty districts array. */
export function acceptRegionTree(value: unknown): ChinaRegionNode | null {
  if (!isRecord(value) || typeof value.name !== 'string' || !Array.isArray(value.districts) || value.districts.length === 0) return null;
  return value as unknown as ChinaRegionNode;
}

/** The name map's check: a non-array object with at least one key, every value a non-empty text. */
export function acceptTraditionalNames(value: unknown): TraditionalNames | null {
  if (!isRecord(value)) return null;
  const values = Object.values(value);
  if (values.length === 0 || !values.every((text) => typeof text === 'string' && text !== '')) return null;
  return value as TraditionalNames;
}

/** The children of a node, an absent list read as none. */
export function childrenOf(node: ChinaRegionNode | undefined): ChinaRegionNode[] {
  return node && Array.isArray(node.districts) ? node.districts.filter((child) => isRecord(child) && typeof child.name === 'string') : [];
}

function validCenter(center: unknown): RegionCenter | null {
  if (!isRecord(center)) return null;
  const { longitude, latitude } = center;
  return typeof longitude === 'number' && typeof latitude === 'number' && Number.isFinite(longitude) && Number.isFinite(latitude) ? { longitude, latitude } : null;
}

/** A name as shown: its traditional form under zh-Hant when the map has one. */
export function displayRegionName(name: string, language: string, names: TraditionalNames | null): string {
  if (language !== 'zh-Hant' || !names) return name;
  const traditional = names[name];
  return typeof traditional === 'string' && traditional !== '' ? traditional : name;
}

/**
 * The parts of a stored label, split at commas and middle dots. Under zh-Hant
 * with the name map loaded, a three-part label is read back to simplified names.
 */
export function splitRegionLabel(label: string, language: string, names: TraditionalNames | null): string[] {
  const parts = label
    .split(/\s*[,·]\s*/u)
    .map((part) => part.trim())
    .filter((part) => part !== '');
  if (language !== 'zh-Hant' || !names || parts.length < 3) return parts;
  const reverse = new Map<string, string>();
  for (const [simplified, traditional] of Object.entries(names)) if (!reverse.has(traditional)) reverse.set(traditional, simplified);
  return parts.map((part) => (Object.prototype.hasOwnProperty.call(names, part) ? part : (reverse.get(part) ?? part)));
}

export interface CascadeChoice {
  province: string;
  city: string;
  district: string;
}

export interface CascadeNodes {
  provinces: ChinaRegionNode[];
  cities: ChinaRegionNode[];
  districts: ChinaRegionNode[];
  province?: ChinaRegionNode;
  city?: ChinaRegionNode;
  district?: ChinaRegionNode;
  /** The names after each level fell back to its first entry. */
  choice: CascadeChoice;
}

function pick(nodes: ChinaRegionNode[], name: string): ChinaRegionNode | undefined {
  return nodes.find((node) => node.name === name) ?? nodes[0];
}

/** Each level takes the chosen name, else its first entry. */
export function resolveCascade(tree: ChinaRegionNode | null, choice: CascadeChoice): CascadeNodes {
  const provinces = childrenOf(tree ?? undefined);
  const province = pick(provinces, choice.province);
  const cities = childrenOf(province);
  const city = pick(cities, choice.city);
  const districts = childrenOf(city);
  const district = pick(districts, choice.district);
  return {
    provinces,
    cities,
    districts,
    province,
    city,
    district,
    choice: { province: province?.name ?? '', city: city?.name ?? '', district: district?.name ?? '' },
  };
}

/** The most precise centre: the district's, else the city's, else the province's. */
export function cascadeCenter(nodes: Pick<CascadeNodes, 'province' | 'city' | 'district'>): RegionCenter | null {
  return validCenter(nodes.district?.center) ?? validCenter(nodes.city?.center) ?? validCenter(nodes.province?.center);
}

export function chinaSelection(nodes: Pick<CascadeNodes, 'province' | 'city' | 'district'>): RegionPickerSelection | null {
  const { province, city, district } = nodes;
  const center = cascadeCenter(nodes);
  if (!province || !city || !district || !center) return null;
  return {
    city: city.name,
    country: '',
    district: district.name,
    label: [province.name, city.name, district.name].join(','),
    latitude: center.latitude,
    longitude: center.longitude,
    province: province.name,
    timezone: CHINA_TIMEZONE,
  };
}

export interface ChinaRegionHit {
  province: ChinaRegionNode;
  city: ChinaRegionNode;
  district: ChinaRegionNode;
}

interface IndexedTriple extends ChinaRegionHit {
  /** The three names and their display names, lower-cased. */
  texts: string[];
}

// Lower-casing every name of the tree per keystroke costs more than the search
// itself: the lower-cased texts are kept per tree, language and name map.
const searchIndexes = new WeakMap<ChinaRegionNode, { language: string; names: TraditionalNames | null; triples: IndexedTriple[] }>();

function searchIndex(tree: ChinaRegionNode, language: string, names: TraditionalNames | null): IndexedTriple[] {
  const cached = searchIndexes.get(tree);
  if (cached && cached.language === language && cached.names === names) return cached.triples;
  const lower = (node: ChinaRegionNode) => [node.name, displayRegionName(node.name, language, names)].map((name) => name.toLocaleLowerCase(language));
  const triples: IndexedTriple[] = [];
  for (const province of childrenOf(tree)) {
    const provinceTexts = lower(province);
    for (const city of childrenOf(province)) {
      const cityTexts = lower(city);
      for (const district of childrenOf(city)) triples.push({ province, city, district, texts: [...provinceTexts, ...cityTexts, ...lower(district)] });
    }
  }
  searchIndexes.set(tree, { language, names, triples });
  return triples;
}

/** Districts whose names hold the text: prefix hits first, at most 60. */
export function searchChinaRegions(tree: ChinaRegionNode | null, text: string, language: string, names: TraditionalNames | null): ChinaRegionHit[] {
  const query = text.trim().toLocaleLowerCase(language);
  if (!tree || query.length < 2) return [];
  const prefix: ChinaRegionHit[] = [];
  const contains: ChinaRegionHit[] = [];
  for (const { province, city, district, texts } of searchIndex(tree, language, names)) {
    if (!texts.some((name) => name.includes(query))) continue;
    const hit = { province, city, district };
    if (texts.some((name) => name.startsWith(query))) {
      prefix.push(hit);
      // Once the prefix group alone fills the list, later triples cannot get in.
      if (prefix.length >= CHINA_SEARCH_LIMIT) break;
    } else if (contains.length < CHINA_SEARCH_LIMIT) {
      contains.push(hit);
    }
  }
  return [...prefix, ...contains].slice(0, CHINA_SEARCH_LIMIT);
}

/** The city's identity across reloads of the list. */
export function regionCityKey(city: Pick<RegionCity, 'geonameid' | 'countryCode' | 'name' | 'latitude' | 'longitude'>): string {
  if (city.geonameid !== null && city.geonameid !== undefined) return `id:${city.geonameid}`;
  return `geo:${[city.countryCode, city.name, city.latitude, city.longitude].join(':')}`;
}

export function sortByName<T extends { name: string }>(items: readonly T[]): T[] {
  const english = collator('en');
  return [...items].sort((a, b) => english.compare(a.name, b.name));
}

/** The host's country list, keeping well-formed entries. */
export function readCountries(reply: unknown): RegionCountry[] {
  if (!Array.isArray(reply)) return [];
  return reply.filter((item): item is RegionCountry => isRecord(item) && typeof item.iso === 'string' && typeof item.name === 'string');
}

/** The host's city list, keeping well-formed entries. */
export function readCities(reply: unknown): RegionCity[] {
  if (!Array.isArray(reply)) return [];
  return reply
    .filter(
      (item): item is Record<string, unknown> =>
        isRecord(item) &&
        typeof item.name === 'string' &&
        typeof item.timezone === 'string' &&
        typeof item.latitude === 'number' &&
        typeof item.longitude === 'number' &&
        Number.isFinite(item.latitude) &&
        Number.isFinite(item.longitude),
    )
    .map((item) => ({
      alternatenames: typeof item.alternatenames === 'string' ? item.alternatenames : '',
      asciiname: typeof item.asciiname === 'string' ? item.asciiname : '',
      countryCode: typeof item.countryCode === 'string' ? item.countryCode : '',
      geonameid: typeof item.geonameid === 'number' ? item.geonameid : null,
      latitude: item.latitude as number,
      longitude: item.longitude as number,
      name: item.name as string,
      timezone: item.timezone as string,
    }));
}

/** Countries whose "name code" holds the filter text. */
export function filterCountries(countries: readonly RegionCountry[], filter: string): RegionCountry[] {
  const needle = filter.trim().toLowerCase();
  if (needle === '') return [...countries];
  return countries.filter((country) => `${country.name} ${country.iso}`.toLowerCase().includes(needle));
}

/** With exactly one character typed, the loaded cities whose names hold it; else all. */
export function filterCities(cities: readonly RegionCity[], cityText: string): RegionCity[] {
  const needle = cityText.trim().toLowerCase();
  if (needle.length !== 1) return [...cities];
  return cities.filter((city) => [city.name, city.asciiname, city.alternatenames].join(' ').toLowerCase().includes(needle));
}

/** The city selected after a new answer: the kept key, else the label's city, else the first. */
export function chooseCityKey(cities: readonly RegionCity[], currentKey: string, labelCity: string): string {
  if (currentKey !== '' && cities.some((city) => regionCityKey(city) === currentKey)) return currentKey;
  const named = cities.find((city) => city.name === labelCity) ?? cities[0];
  return named ? regionCityKey(named) : '';
}

export function internationalSelection(country: RegionCountry, city: RegionCity): RegionPickerSelection {
  return {
    city: city.name,
    country: country.name,
    district: '',
    label: [country.name, city.name].join(','),
    latitude: city.latitude,
    longitude: city.longitude,
    province: '',
    timezone: city.timezone,
  };
}

export function formatCoordinates(longitude: number, latitude: number): string {
  return `${longitude.toFixed(4)}, ${latitude.toFixed(4)}`;
}
