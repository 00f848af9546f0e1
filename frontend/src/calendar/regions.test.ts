import { describe, expect, it } from 'vitest';
import {
  acceptRegionTree,
  acceptTraditionalNames,
  chinaSelection,
  chooseCityKey,
  filterCities,
  filterCountries,
  regionCityKey,
  resolveCascade,
  searchChinaRegions,
  splitRegionLabel,
  type ChinaRegionNode,
  type RegionCity,
} from './regions';

const at = (longitude: number, latitude: number) => ({ longitude, latitude });

const TREE: ChinaRegionNode = {
  name: '中国',
  districts: [
    {
      name: '北京市',
      center: at(116.4, 39.9),
      districts: [{ name: '北京市', center: at(116.4, 39.9), districts: [{ name: '东城区', center: at(116.41, 39.93), districts: [] }, { name: '南山区', districts: [] }] }],
    },
    {
      name: '广东省',
      center: at(113.25, 23.12),
      districts: [
        { name: '广州市', center: at(113.26, 23.13), districts: [{ name: '越秀区', center: at(113.27, 23.13), districts: [] }] },
        {
          name: '深圳市',
          center: at(114.06, 22.54),
          districts: [
            { name: '罗湖区', districts: [] },
            { name: '南山区', center: at(113.93, 22.53), districts: [] },
          ],
        },
        { name: '东莞市', center: at(113.75, 23.02) },
      ],
    },
  ],
};

const HANT = { 广东省: '廣東省', 南山区: '南山區', 东城区: '東城區', 广州市: '廣州市', 罗湖区: '羅湖區' };

describe('label parsing', () => {
  it.each([
    ['广东省,深圳市,南山区', 'zh-Hans', null, ['广东省', '深圳市', '南山区']],
    [' 广东省 · 深圳市 ,, 南山区 ', 'en', null, ['广东省', '深圳市', '南山区']],
    ['廣東省,深圳市,南山區', 'zh-Hant', HANT, ['广东省', '深圳市', '南山区']],
    ['廣東省,深圳市,南山區', 'zh-Hant', null, ['廣東省', '深圳市', '南山區']],
    ['廣東省,南山區', 'zh-Hant', HANT, ['廣東省', '南山區']],
    ['Japan, Tokyo', 'en', null, ['Japan', 'Tokyo']],
    ['', 'zh-Hans', null, []],
  ])('%j under %s', (label, language, names, parts) => {
    expect(splitRegionLabel(label, language, names)).toEqual(parts);
  });
});

describe('data checks', () => {
  it.each([
    [TREE, true],
    [{ name: '中国', districts: [] }, false],
    [{ name: 1, districts: [{}] }, false],
    [[], false],
    [null, false],
  ])('tree %#', (value, accepted) => {
    expect(acceptRegionTree(value) !== null).toBe(accepted);
  });

  it.each([
    [HANT, true],
    [{}, false],
    [{ 一: '' }, false],
    [{ 一: 1 }, false],
    [['廣'], false],
  ])('names %#', (value, accepted) => {
    expect(acceptTraditionalNames(value) !== null).toBe(accepted);
  });
});

describe('cascade', () => {
  it('falls back to the first entry of each level', () => {
    expect(resolveCascade(TREE, { province: '', city: '', district: '' }).choice).toEqual({ province: '北京市', city: '北京市', district: '东城区' });
    expect(resolveCascade(TREE, { province: '广东省', city: '', district: 'x' }).choice).toEqual({ province: '广东省', city: '广州市', district: '越秀区' });
  });

  it('answers the simplified names and the most precise centre', () => {
    const nodes = resolveCascade(TREE, { province: '广东省', city: '深圳市', district: '南山区' });
    expect(chinaSelection(nodes)).toEqual({
      city: '深圳市',
      country: '',
      district: '南山区',
      label: '广东省,深圳市,南山区',
      latitude: 22.53,
      longitude: 113.93,
      province: '广东省',
      timezone: 'Asia/Shanghai',
    });
    expect(chinaSelection(resolveCascade(TREE, { province: '广东省', city: '深圳市', district: '罗湖区' }))?.longitude).toBe(114.06);
  });

  it('cannot answer a city without districts', () => {
    const nodes = resolveCascade(TREE, { province: '广东省', city: '东莞市', district: '' });
    expect(nodes.districts).toEqual([]);
    expect(chinaSelection(nodes)).toBeNull();
  });
});

describe('China search', () => {
  it.each([
    ['南', 'zh-Hans', []],
    ['南山', 'zh-Hans', ['北京市/南山区', '深圳市/南山区']],
    ['南山區', 'zh-Hant', ['北京市/南山区', '深圳市/南山区']],
    ['山区', 'zh-Hans', ['北京市/南山区', '深圳市/南山区']],
    // 广东 is a prefix of the province for every Guangdong triple; 东 only inside 广东省.
    ['东城', 'zh-Hans', ['北京市/东城区']],
  ])('%j under %s', (text, language, hits) => {
    expect(searchChinaRegions(TREE, text, language, HANT).map((hit) => `${hit.city.name}/${hit.district.name}`)).toEqual(hits);
  });

  it('lists prefix hits before contains hits', () => {
    const tree: ChinaRegionNode = {
      name: '中国',
      districts: [{ name: '甲省', districts: [{ name: '乙市', districts: [{ name: '老城区', districts: [] }, { name: '城东区', districts: [] }] }] }],
    };
    expect(searchChinaRegions(tree, '城东', 'zh-Hans', null).map((hit) => hit.district.name)).toEqual(['城东区']);
    expect(searchChinaRegions(tree, '城区', 'zh-Hans', null).map((hit) => hit.district.name)).toEqual(['老城区']);
    const both: ChinaRegionNode = {
      name: '中国',
      districts: [{ name: '甲省', districts: [{ name: '乙市', districts: [{ name: '新城区', districts: [] }, { name: '城区', districts: [] }] }] }],
    };
    expect(searchChinaRegions(both, '城区', 'zh-Hans', null).map((hit) => hit.district.name)).toEqual(['城区', '新城区']);
  });

  it('stops at 60 hits', () => {
    const many = (prefix: string) => Array.from({ length: 50 }, (_, index) => ({ name: `${prefix}${index}区`, districts: [] }));
    const tree: ChinaRegionNode = { name: '中国', districts: [{ name: '甲省', districts: [{ name: '乙市', districts: [...many('新湖东'), ...many('湖东')] }] }] };
    const hits = searchChinaRegions(tree, '湖东', 'zh-Hans', null);
    expect(hits).toHaveLength(60);
    expect(hits.slice(0, 50).every((hit) => hit.district.name.startsWith('湖东'))).toBe(true);
    expect(hits.slice(50).every((hit) => hit.district.name.startsWith('新湖东'))).toBe(true);
  });
});

describe('international lists', () => {
  const city = (name: string, extra: Partial<RegionCity> = {}): RegionCity => ({
    alternatenames: '',
    asciiname: name,
    countryCode: 'JP',
    geonameid: null,
    latitude: 35.5,
    longitude: 139.25,
    name,
    timezone: 'Asia/Tokyo',
    ...extra,
  });

  it.each([
    [{ geonameid: 1850147, countryCode: 'JP', name: 'Tokyo', latitude: 35.6895, longitude: 139.69171 }, 'id:1850147'],
    [{ geonameid: null, countryCode: 'JP', name: 'Tokyo', latitude: 35.5, longitude: 139.25 }, 'geo:JP:Tokyo:35.5:139.25'],
  ])('city key %#', (value, key) => {
    expect(regionCityKey(value)).toBe(key);
  });

  it('filters countries by name and code', () => {
    const countries = [
      { geonameid: 1, iso: 'JP', name: 'Japan' },
      { geonameid: 2, iso: 'ES', name: 'Spain' },
    ];
    expect(filterCountries(countries, ' jp ').map((item) => item.iso)).toEqual(['JP']);
    expect(filterCountries(countries, 'spa').map((item) => item.iso)).toEqual(['ES']);
    expect(filterCountries(countries, '')).toHaveLength(2);
  });

  it('filters the loaded cities only for a one-character text', () => {
    const cities = [city('Tokyo'), city('Osaka', { alternatenames: 'Ōsaka,大阪' }), city('Kyoto')];
    expect(filterCities(cities, '大').map((item) => item.name)).toEqual(['Osaka']);
    expect(filterCities(cities, 'y').map((item) => item.name)).toEqual(['Tokyo', 'Kyoto']);
    expect(filterCities(cities, 'yo')).toHaveLength(3);
    expect(filterCities(cities, '')).toHaveLength(3);
  });

  it('keeps the chosen city, else the label city, else the first', () => {
    const cities = [city('Kyoto', { geonameid: 3 }), city('Tokyo', { geonameid: 1 })];
    expect(chooseCityKey(cities, 'id:1', 'Kyoto')).toBe('id:1');
    expect(chooseCityKey(cities, 'id:9', 'Tokyo')).toBe('id:1');
    expect(chooseCityKey(cities, '', 'Nara')).toBe('id:3');
    expect(chooseCityKey([], 'id:1', 'Tokyo')).toBe('');
  });
});
