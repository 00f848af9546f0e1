// Texts of the hexagram library and the daily hexagram: their rows of the
// `desktop` namespace and the `yi` and `common` trees they read.
// Columns: key, zh-Hans, zh-Hant, en, es, ja, ko, th.
import type { DesktopRow, SingularRow } from '../i18n/desktopRow';
import type { PerLanguageTrees } from '../i18n/textTree';

export const DIVINATION_ROWS: readonly DesktopRow[] = [
  ['workshop.tool.yijing.title', '易经', '易經', 'I Ching', 'I Ching', '易経', '주역', 'อี้จิง'],
  ['workshop.tool.yijing.description', '每日一卦与六十四卦典藏', '每日一卦與六十四卦典藏', 'Daily hexagram and the 64-hexagram library', 'Hexagrama del día y biblioteca de los 64 hexagramas', '今日の一卦と六十四卦ライブラリ', '오늘의 괘와 64괘 서고', 'ฉักลักษณ์ประจำวันและคลัง 64 ฉักลักษณ์'],
  ['workshop.hexagram.number', '第 {{number}} 卦', '第 {{number}} 卦', 'Hexagram {{number}}', 'Hexagrama {{number}}', '第{{number}}卦', '제{{number}}괘', 'ฉักลักษณ์ที่ {{number}}'],
  ['yijing.mode.daily', '每日一卦', '每日一卦', 'Daily hexagram', 'Hexagrama del día', '今日の一卦', '오늘의 괘', 'ฉักลักษณ์ประจำวัน'],
  ['yijing.mode.library', '六十四卦', '六十四卦', '64 hexagrams', '64 hexagramas', '六十四卦', '64괘', '64 ฉักลักษณ์'],
  ['yijing.content.remote', '云端释义', '雲端釋義', 'Service reading', 'Lectura del servicio', 'サービスの解説', '서비스 해설', 'คำอธิบายจากบริการ'],
  ['yijing.content.local', '内置释义', '內建釋義', 'Built-in reading', 'Lectura integrada', '内蔵の解説', '내장 해설', 'คำอธิบายในตัว'],
  ['yijing.content.loading', '正在载入释义…', '正在載入釋義…', 'Loading the reading…', 'Cargando la lectura…', '解説を読み込み中…', '해설을 불러오는 중…', 'กำลังโหลดคำอธิบาย…'],
  ['yijing.detail.upperLower', '上{{upper}} · 下{{lower}}', '上{{upper}} · 下{{lower}}', 'Upper {{upper}} · lower {{lower}}', 'Superior {{upper}} · inferior {{lower}}', '上卦 {{upper}} · 下卦 {{lower}}', '상괘 {{upper}} · 하괘 {{lower}}', 'บน {{upper}} · ล่าง {{lower}}'],
  ['yijing.detail.selectLine', '选择一爻查看爻辞', '選擇一爻查看爻辭', 'Choose a line to read it', 'Elige una línea para leerla', '爻を選んで爻辞を読む', '효를 골라 효사를 읽기', 'เลือกเส้นเพื่ออ่านคำอธิบาย'],
  ['yijing.detail.whole', '整卦', '整卦', 'Whole hexagram', 'Hexagrama completo', '卦全体', '괘 전체', 'ทั้งฉักลักษณ์'],
  ['yijing.detail.lines', '六爻', '六爻', 'Six lines', 'Seis líneas', '六爻', '육효', 'หกเส้น'],
  ['yijing.library.eyebrow', '六十四卦典藏', '六十四卦典藏', 'Hexagram library', 'Biblioteca de hexagramas', '六十四卦ライブラリ', '64괘 서고', 'คลังฉักลักษณ์'],
  ['yijing.library.title', '易经六十四卦', '易經六十四卦', 'The 64 hexagrams of the I Ching', 'Los 64 hexagramas del I Ching', '易経の六十四卦', '주역 64괘', '64 ฉักลักษณ์แห่งอี้จิง'],
  ['yijing.library.description', '按卦序、卦名或上卦检索，查看卦辞、象辞与六爻。', '按卦序、卦名或上卦檢索，查看卦辭、象辭與六爻。', 'Find a hexagram by number, name or upper trigram and read its judgement, image and lines.', 'Busca un hexagrama por número, nombre o trigrama superior y lee su dictamen, su imagen y sus líneas.', '卦の番号・名前・上卦で探し、卦辞・象辞・六爻を読めます。', '번호, 이름, 상괘로 괘를 찾아 괘사·상사·효사를 읽습니다.', 'ค้นหาฉักลักษณ์ตามลำดับ ชื่อ หรือตรีลักษณ์บน แล้วอ่านคำตัดสิน ภาพลักษณ์ และเส้นทั้งหก'],
  ['yijing.library.search', '搜索卦序或卦名', '搜尋卦序或卦名', 'Search by number or name', 'Buscar por número o nombre', '番号または卦名で検索', '번호나 이름으로 검색', 'ค้นหาตามลำดับหรือชื่อ'],
  ['yijing.library.all', '全部', '全部', 'All', 'Todos', 'すべて', '전체', 'ทั้งหมด'],
  ['yijing.library.upper', '按上卦', '按上卦', 'By upper trigram', 'Por trigrama superior', '上卦で絞り込む', '상괘별', 'ตามตรีลักษณ์บน'],
  ['yijing.library.count', '{{count}} 卦', '{{count}} 卦', '{{count}} hexagrams', '{{count}} hexagramas', '{{count}} 卦', '{{count}}괘', '{{count}} ฉักลักษณ์'],
  ['yijing.library.empty', '没有符合的卦', '沒有符合的卦', 'No hexagram matches', 'Ningún hexagrama coincide', '該当する卦はありません', '일치하는 괘가 없습니다', 'ไม่มีฉักลักษณ์ที่ตรงกัน'],
  ['yijing.library.detail', '卦象详解', '卦象詳解', 'Hexagram reading', 'Lectura del hexagrama', '卦の解説', '괘 풀이', 'คำอธิบายฉักลักษณ์'],
  ['yijing.library.previous', '上一卦', '上一卦', 'Previous', 'Anterior', '前の卦', '이전 괘', 'ก่อนหน้า'],
  ['yijing.library.next', '下一卦', '下一卦', 'Next', 'Siguiente', '次の卦', '다음 괘', 'ถัดไป'],
  ['yijing.daily.eyebrow', '一日一卦', '一日一卦', 'One hexagram a day', 'Un hexagrama al día', '一日一卦', '하루 한 괘', 'วันละหนึ่งฉักลักษณ์'],
  ['yijing.daily.description', '静心默想今天最在意的事，抽出一卦，看看它给出的提示。', '靜心默想今天最在意的事，抽出一卦，看看它給出的提示。', 'Settle your mind on what matters most today, draw a hexagram and see what it suggests.', 'Concéntrate en lo que más te importa hoy, saca un hexagrama y mira qué te sugiere.', '今日いちばん気になることを静かに思い浮かべ、一卦を引いてその示唆を見てみましょう。', '오늘 가장 마음 쓰이는 일을 조용히 떠올리고 한 괘를 뽑아 그 뜻을 살펴보세요.', 'ตั้งจิตถึงเรื่องที่ใส่ใจที่สุดในวันนี้ แล้วจับหนึ่งฉักลักษณ์เพื่อดูคำแนะนำ'],
  ['yijing.daily.prompt', '静心默念所问之事，点击卡牌起卦', '靜心默念所問之事，點擊卡牌起卦', 'Hold your question in mind and tap the cards', 'Piensa en tu pregunta y toca las cartas', '問いを心に浮かべ、カードをタップして卦を立てる', '물음을 마음에 두고 카드를 눌러 괘를 뽑으세요', 'ตั้งคำถามในใจแล้วแตะไพ่'],
  ['yijing.daily.draw', '抽取今日一卦', '抽取今日一卦', 'Draw today’s hexagram', 'Sacar el hexagrama de hoy', '今日の一卦を引く', '오늘의 괘 뽑기', 'จับฉักลักษณ์ของวันนี้'],
  ['yijing.daily.drawing', '正在起卦…', '正在起卦…', 'Drawing…', 'Sacando…', '卦を立てています…', '괘를 뽑는 중…', 'กำลังจับ…'],
  ['yijing.daily.once', '每天一次，当日结果不变', '每天一次，當日結果不變', 'Once a day; the result holds all day', 'Una vez al día; el resultado vale todo el día', '一日一回、その日の結果は変わりません', '하루 한 번, 그날의 결과는 바뀌지 않습니다', 'วันละครั้ง ผลคงอยู่ตลอดวัน'],
  ['yijing.daily.layers', '六爻由下而上依次生成', '六爻由下而上依次生成', 'Six lines form from the bottom up', 'Las seis líneas se forman de abajo arriba', '六爻は下から上へ順に生まれます', '여섯 효가 아래에서 위로 차례로 생깁니다', 'หกเส้นเกิดขึ้นจากล่างขึ้นบน'],
  ['yijing.daily.local', '结果只保存在本机', '結果只保存在本機', 'The result is kept on this computer only', 'El resultado se guarda solo en este equipo', '結果はこのコンピューターにだけ保存されます', '결과는 이 컴퓨터에만 저장됩니다', 'ผลจะเก็บไว้ในเครื่องนี้เท่านั้น'],
  ['yijing.daily.saved', '今日已起卦', '今日已起卦', 'Today’s hexagram is drawn', 'Ya has sacado el hexagrama de hoy', '今日の卦は引き済みです', '오늘의 괘를 뽑았습니다', 'จับฉักลักษณ์ของวันนี้แล้ว'],
  ['yijing.daily.savedHint', '今天内再次打开仍会看到这一卦', '今天內再次開啟仍會看到這一卦', 'You will see this hexagram again if you come back today', 'Verás este hexagrama si vuelves hoy', '今日中に開き直しても同じ卦が表示されます', '오늘 다시 열어도 이 괘가 보입니다', 'หากกลับมาวันนี้จะเห็นฉักลักษณ์นี้อีก'],
  ['yijing.daily.account', '专属解读', '專屬解讀', 'Your personal reading', 'Tu lectura personal', 'あなたへの解読', '나만의 풀이', 'คำอ่านเฉพาะคุณ'],
  ['yijing.daily.loadFailed', '读取今日卦象失败', '讀取今日卦象失敗', 'Could not read today’s hexagram', 'No se pudo leer el hexagrama de hoy', '今日の卦を読み込めませんでした', '오늘의 괘를 읽지 못했습니다', 'อ่านฉักลักษณ์ของวันนี้ไม่สำเร็จ'],
  ['yijing.daily.saveFailed', '今日卦象未能保存，关闭后将不再保留', '今日卦象未能儲存，關閉後將不再保留', 'Today’s hexagram could not be saved and will be gone once you close the view', 'No se pudo guardar el hexagrama de hoy; se perderá al cerrar la vista', '今日の卦を保存できませんでした。閉じると残りません', '오늘의 괘를 저장하지 못했습니다. 닫으면 남지 않습니다', 'บันทึกฉักลักษณ์ของวันนี้ไม่สำเร็จ และจะหายไปเมื่อปิดหน้านี้'],
  ['yijing.daily.deckLabel', '抽取今日一卦的卡牌', '抽取今日一卦的卡牌', 'Cards for drawing today’s hexagram', 'Cartas para sacar el hexagrama de hoy', '今日の一卦を引くカード', '오늘의 괘를 뽑는 카드', 'ไพ่สำหรับจับฉักลักษณ์ของวันนี้'],
];

/** The `yi` namespace: reading tabs, explanation headings, life areas, verdicts and line names. */
export const YI_TREES: PerLanguageTrees = {
  'zh-Hans': {
    tab: { yunshi: '运势', baihua: '白话', quanjie: '全解', jiexi: '解析', zhanduan: '占断' },
    jiexi: { tuZhong: '图中', xiangJie: '象解' },
    zhanduan: { shiyun: '时运', caiyun: '财运', shiye: '事业', hunlian: '婚恋', shenti: '身体' },
    ji: { 大吉: '大吉', 吉: '吉', 中吉: '中吉', 小吉: '小吉', 平: '平', 中平: '中平', 小凶: '小凶', 凶: '凶', 大凶: '大凶' },
    hexagram: lineNames(['初九', '九二', '九三', '九四', '九五', '上九'], ['初六', '六二', '六三', '六四', '六五', '上六']),
  },
  'zh-Hant': {
    tab: { yunshi: '運勢', baihua: '白話', quanjie: '全解', jiexi: '解析', zhanduan: '占斷' },
    jiexi: { tuZhong: '圖中', xiangJie: '象解' },
    zhanduan: { shiyun: '時運', caiyun: '財運', shiye: '事業', hunlian: '婚戀', shenti: '身體' },
    ji: { 大吉: '大吉', 吉: '吉', 中吉: '中吉', 小吉: '小吉', 平: '平', 中平: '中平', 小凶: '小凶', 凶: '凶', 大凶: '大凶' },
    hexagram: lineNames(['初九', '九二', '九三', '九四', '九五', '上九'], ['初六', '六二', '六三', '六四', '六五', '上六']),
  },
  en: {
    tab: { yunshi: 'Fortune', baihua: 'Plain text', quanjie: 'Full text', jiexi: 'Explanation', zhanduan: 'Divination' },
    jiexi: { tuZhong: 'In the picture', xiangJie: 'The image explained' },
    zhanduan: { shiyun: 'Luck', caiyun: 'Wealth', shiye: 'Career', hunlian: 'Love', shenti: 'Health' },
    ji: { 大吉: 'Very auspicious', 吉: 'Auspicious', 中吉: 'Fairly auspicious', 小吉: 'Slightly auspicious', 平: 'Neutral', 中平: 'Neutral', 小凶: 'Slightly adverse', 凶: 'Adverse', 大凶: 'Very adverse' },
    hexagram: lineNames(
      ['Nine at the beginning', 'Nine in the second place', 'Nine in the third place', 'Nine in the fourth place', 'Nine in the fifth place', 'Nine at the top'],
      ['Six at the beginning', 'Six in the second place', 'Six in the third place', 'Six in the fourth place', 'Six in the fifth place', 'Six at the top'],
    ),
  },
  es: {
    tab: { yunshi: 'Fortuna', baihua: 'Texto llano', quanjie: 'Texto completo', jiexi: 'Explicación', zhanduan: 'Adivinación' },
    jiexi: { tuZhong: 'En la imagen', xiangJie: 'La imagen explicada' },
    zhanduan: { shiyun: 'Suerte', caiyun: 'Dinero', shiye: 'Trabajo', hunlian: 'Amor', shenti: 'Salud' },
    ji: { 大吉: 'Muy propicio', 吉: 'Propicio', 中吉: 'Bastante propicio', 小吉: 'Algo propicio', 平: 'Neutral', 中平: 'Neutral', 小凶: 'Algo adverso', 凶: 'Adverso', 大凶: 'Muy adverso' },
    hexagram: lineNames(
      ['Nueve al comienzo', 'Nueve en el segundo puesto', 'Nueve en el tercer puesto', 'Nueve en el cuarto puesto', 'Nueve en el quinto puesto', 'Nueve en lo alto'],
      ['Seis al comienzo', 'Seis en el segundo puesto', 'Seis en el tercer puesto', 'Seis en el cuarto puesto', 'Seis en el quinto puesto', 'Seis en lo alto'],
    ),
  },
  ja: {
    tab: { yunshi: '運勢', baihua: '現代語訳', quanjie: '全解', jiexi: '解析', zhanduan: '占断' },
    jiexi: { tuZhong: '図の中', xiangJie: '象の解説' },
    zhanduan: { shiyun: '時運', caiyun: '金運', shiye: '仕事', hunlian: '恋愛・結婚', shenti: '健康' },
    ji: { 大吉: '大吉', 吉: '吉', 中吉: '中吉', 小吉: '小吉', 平: '平', 中平: '中平', 小凶: '小凶', 凶: '凶', 大凶: '大凶' },
    hexagram: lineNames(['初九', '九二', '九三', '九四', '九五', '上九'], ['初六', '六二', '六三', '六四', '六五', '上六']),
  },
  ko: {
    tab: { yunshi: '운세', baihua: '쉬운 풀이', quanjie: '전체 해설', jiexi: '해석', zhanduan: '점단' },
    jiexi: { tuZhong: '그림 속', xiangJie: '상의 풀이' },
    zhanduan: { shiyun: '시운', caiyun: '재물운', shiye: '일', hunlian: '연애·결혼', shenti: '건강' },
    ji: { 大吉: '대길', 吉: '길', 中吉: '중길', 小吉: '소길', 平: '평', 中平: '중평', 小凶: '소흉', 凶: '흉', 大凶: '대흉' },
    hexagram: lineNames(['초구', '구이', '구삼', '구사', '구오', '상구'], ['초육', '육이', '육삼', '육사', '육오', '상육']),
  },
  th: {
    tab: { yunshi: 'ดวง', baihua: 'ภาษาง่าย', quanjie: 'ฉบับเต็ม', jiexi: 'คำอธิบาย', zhanduan: 'การทำนาย' },
    jiexi: { tuZhong: 'ในภาพ', xiangJie: 'อธิบายภาพลักษณ์' },
    zhanduan: { shiyun: 'โชคจังหวะ', caiyun: 'การเงิน', shiye: 'การงาน', hunlian: 'ความรัก', shenti: 'สุขภาพ' },
    ji: { 大吉: 'มงคลยิ่ง', 吉: 'มงคล', 中吉: 'ค่อนข้างมงคล', 小吉: 'มงคลเล็กน้อย', 平: 'กลาง ๆ', 中平: 'กลาง ๆ', 小凶: 'ไม่ดีเล็กน้อย', 凶: 'ไม่เป็นมงคล', 大凶: 'ร้ายยิ่ง' },
    hexagram: lineNames(
      ['เส้นที่ 1 หยาง', 'เส้นที่ 2 หยาง', 'เส้นที่ 3 หยาง', 'เส้นที่ 4 หยาง', 'เส้นที่ 5 หยาง', 'เส้นที่ 6 หยาง'],
      ['เส้นที่ 1 หยิน', 'เส้นที่ 2 หยิน', 'เส้นที่ 3 หยิน', 'เส้นที่ 4 หยิน', 'เส้นที่ 5 หยิน', 'เส้นที่ 6 หยิน'],
    ),
  },
};

/** `line1.yang` … `line6.yin`: the traditional name of each line position. */
function lineNames(yang: readonly string[], yin: readonly string[]) {
  return Object.fromEntries(yang.map((name, i) => [`line${i + 1}`, { yang: name, yin: yin[i]! }]));
}

/** The `common` namespace's daily-hexagram texts. */
export const DAILY_COMMON_TREES: PerLanguageTrees = {
  'zh-Hans': { dailyHexagram: { dailyHexagram: '每日一卦', dailyHexagramTip: '卦象仅供参考与自我反思，不构成任何决定的依据。' } },
  'zh-Hant': { dailyHexagram: { dailyHexagram: '每日一卦', dailyHexagramTip: '卦象僅供參考與自我反思，不構成任何決定的依據。' } },
  en: { dailyHexagram: { dailyHexagram: 'Daily Hexagram', dailyHexagramTip: 'The hexagram is for reflection only and is no basis for any decision.' } },
  es: { dailyHexagram: { dailyHexagram: 'Hexagrama del día', dailyHexagramTip: 'El hexagrama sirve solo para reflexionar y no es base para ninguna decisión.' } },
  ja: { dailyHexagram: { dailyHexagram: '今日の一卦', dailyHexagramTip: '卦は内省のための参考であり、判断の根拠にはなりません。' } },
  ko: { dailyHexagram: { dailyHexagram: '오늘의 괘', dailyHexagramTip: '괘는 성찰을 위한 참고일 뿐 어떤 결정의 근거도 아닙니다.' } },
  th: { dailyHexagram: { dailyHexagram: 'ฉักลักษณ์ประจำวัน', dailyHexagramTip: 'ฉักลักษณ์มีไว้เพื่อการใคร่ครวญเท่านั้น ไม่ใช่เกณฑ์ในการตัดสินใจใด ๆ' } },
};

/** The singular forms of the counted texts above. */
export const DIVINATION_SINGULARS: readonly SingularRow[] = [
  ['yijing.library.count', '{{count}} hexagram', '{{count}} hexagrama'],
];
