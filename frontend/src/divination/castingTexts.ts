// The `liuyao`, `meihua`, `xiaoliuren`, `coin` and `common` namespace texts of
// the casting tools, written as rows and turned into one flat tree per language.
// Columns: key, zh-Hans, zh-Hant, en, es, ja, ko, th.
import type { DesktopRow } from '../i18n/desktopRow';
import { rowsToTrees } from '../i18n/textTree';

const CATEGORY_ROWS: readonly DesktopRow[] = [
  ['category.findPerson', '寻人', '尋人', 'Finding a person', 'Buscar a una persona', '尋ね人', '사람 찾기', 'ตามหาคน'],
  ['category.wealth', '求财', '求財', 'Wealth', 'Dinero', '金運', '재물', 'โชคลาภ'],
  ['category.findObject', '寻物', '尋物', 'Lost objects', 'Objetos perdidos', '失せ物', '물건 찾기', 'ของหาย'],
  ['category.health', '健康', '健康', 'Health', 'Salud', '健康', '건강', 'สุขภาพ'],
  ['category.lawsuit', '官司', '官司', 'Legal matters', 'Asuntos legales', '訴訟', '소송', 'คดีความ'],
  ['category.travel', '出行', '出行', 'Travel', 'Viajes', '旅行', '여행', 'การเดินทาง'],
  ['category.loveMarriage', '婚恋', '婚戀', 'Love and marriage', 'Amor y matrimonio', '恋愛・結婚', '연애·결혼', 'ความรักและการแต่งงาน'],
  ['category.partnership', '合作', '合作', 'Partnership', 'Colaboración', '協力', '협력', 'หุ้นส่วน'],
  ['category.career', '事业', '事業', 'Career', 'Trabajo', '仕事', '사업·직업', 'การงาน'],
  ['category.premonition', '预兆', '預兆', 'Omens', 'Presagios', '予兆', '징조', 'ลางบอกเหตุ'],
  ['category.studyExam', '学业考试', '學業考試', 'Study and exams', 'Estudios y exámenes', '学業・試験', '학업·시험', 'การเรียนและสอบ'],
  ['category.investment', '投资', '投資', 'Investment', 'Inversión', '投資', '투자', 'การลงทุน'],
  ['category.homeProperty', '家宅', '家宅', 'Home and property', 'Hogar y propiedad', '家・住まい', '가택', 'บ้านและที่อยู่'],
  ['category.other', '其他', '其他', 'Other', 'Otro', 'その他', '기타', 'อื่น ๆ'],
];

export const CATEGORY_KEYS = CATEGORY_ROWS.map(([key]) => key.slice('category.'.length));

const CATEGORY_EMPTY: DesktopRow = ['basic.categoryEmpty', '请选择问事分类', '請選擇問事分類', 'Please choose a category', 'Elige una categoría', '分類を選んでください', '분류를 선택하세요', 'โปรดเลือกหมวดหมู่'];
const NUMBER_TIP: DesktopRow = ['basic.numberEmptyTip', '请输入 1 到 999 的整数', '請輸入 1 到 999 的整數', 'Enter whole numbers from 1 to 999', 'Introduce números enteros del 1 al 999', '1〜999 の整数を入力してください', '1부터 999까지의 정수를 입력하세요', 'ใส่จำนวนเต็ม 1 ถึง 999'];

export const LIUYAO_TREES = rowsToTrees([
  ...CATEGORY_ROWS,
  CATEGORY_EMPTY,
  NUMBER_TIP,
  ['result.method.1', '铜钱起卦', '銅錢起卦', 'Coins', 'Monedas', '硬貨', '동전', 'เหรียญ'],
  ['result.method.2', '数字起卦', '數字起卦', 'Numbers', 'Números', '数字', '숫자', 'ตัวเลข'],
  ['result.method.3', '手工起卦', '手工起卦', 'By hand', 'A mano', '手動', '수동', 'กำหนดเอง'],
  ['analysis.labels.benGua', '本卦', '本卦', 'Base', 'Base', '本卦', '본괘', 'หลัก'],
  ['analysis.labels.bianGua', '变卦', '變卦', 'Changed', 'Cambiado', '変卦', '변괘', 'เปลี่ยน'],
  ['analysis.labels.benGongGua', '本宫卦', '本宮卦', 'Palace', 'Palacio', '本宮卦', '본궁괘', 'วัง'],
  ['analysis.relative.fumu', '父母', '父母', 'Parents', 'Padres', '父母', '부모', 'บิดามารดา'],
  ['analysis.relative.xiongdi', '兄弟', '兄弟', 'Siblings', 'Hermanos', '兄弟', '형제', 'พี่น้อง'],
  ['analysis.relative.zisun', '子孙', '子孫', 'Offspring', 'Descendencia', '子孫', '자손', 'ลูกหลาน'],
  ['analysis.relative.qicai', '妻财', '妻財', 'Wealth', 'Riqueza', '妻財', '처재', 'ทรัพย์'],
  ['analysis.relative.guanGui', '官鬼', '官鬼', 'Officials', 'Autoridad', '官鬼', '관귀', 'ขุนนาง'],
  ['analysis.spirit.qinglong', '青龙', '青龍', 'Azure Dragon', 'Dragón Azul', '青龍', '청룡', 'มังกรเขียว'],
  ['analysis.spirit.zhuque', '朱雀', '朱雀', 'Vermilion Bird', 'Ave Bermellón', '朱雀', '주작', 'หงส์แดง'],
  ['analysis.spirit.gouchen', '勾陈', '勾陳', 'Hook Array', 'Gancho', '勾陳', '구진', 'โกวเฉิน'],
  ['analysis.spirit.tengshe', '螣蛇', '螣蛇', 'Flying Serpent', 'Serpiente Voladora', '螣蛇', '등사', 'งูบิน'],
  ['analysis.spirit.baihu', '白虎', '白虎', 'White Tiger', 'Tigre Blanco', '白虎', '백호', 'เสือขาว'],
  ['analysis.spirit.xuanwu', '玄武', '玄武', 'Black Tortoise', 'Tortuga Negra', '玄武', '현무', 'เต่าดำ'],
  ['analysis.position.1', '初爻', '初爻', 'Line 1', 'Línea 1', '初爻', '초효', 'เส้นที่ 1'],
  ['analysis.position.2', '二爻', '二爻', 'Line 2', 'Línea 2', '二爻', '이효', 'เส้นที่ 2'],
  ['analysis.position.3', '三爻', '三爻', 'Line 3', 'Línea 3', '三爻', '삼효', 'เส้นที่ 3'],
  ['analysis.position.4', '四爻', '四爻', 'Line 4', 'Línea 4', '四爻', '사효', 'เส้นที่ 4'],
  ['analysis.position.5', '五爻', '五爻', 'Line 5', 'Línea 5', '五爻', '오효', 'เส้นที่ 5'],
  ['analysis.position.6', '上爻', '上爻', 'Line 6', 'Línea 6', '上爻', '상효', 'เส้นที่ 6'],
  ['analysis.kind.youngYang', '少阳', '少陽', 'Young yang', 'Yang joven', '少陽', '소양', 'หยางอ่อน'],
  ['analysis.kind.youngYin', '少阴', '少陰', 'Young yin', 'Yin joven', '少陰', '소음', 'หยินอ่อน'],
  ['analysis.kind.oldYang', '老阳', '老陽', 'Old yang', 'Yang viejo', '老陽', '노양', 'หยางแก่'],
  ['analysis.kind.oldYin', '老阴', '老陰', 'Old yin', 'Yin viejo', '老陰', '노음', 'หยินแก่'],
]);

export const MEIHUA_TREES = rowsToTrees([
  ...CATEGORY_ROWS,
  CATEGORY_EMPTY,
  NUMBER_TIP,
  ['basic.useTimeForYao', '动爻加时辰数', '動爻加時辰數', 'Add the hour number to the moving line', 'Sumar el número de la hora a la línea móvil', '動爻に時辰の数を加える', '동효에 시진 수를 더함', 'บวกเลขชั่วยามเข้ากับเส้นเคลื่อน'],
  ['result.method.1', '时间起卦', '時間起卦', 'By time', 'Por la hora', '時刻', '시간', 'ตามเวลา'],
  ['result.method.2', '数字起卦', '數字起卦', 'By numbers', 'Por números', '数字', '숫자', 'ตามตัวเลข'],
  ['result.method.3', '手动起卦', '手動起卦', 'By hand', 'A mano', '手動', '수동', 'กำหนดเอง'],
  ['result.texts.ti', '体', '體', 'Body', 'Cuerpo', '体', '체', 'กาย'],
  ['result.texts.yong', '用', '用', 'Use', 'Uso', '用', '용', 'การใช้'],
  ['result.texts.benGua', '本卦', '本卦', 'Base', 'Base', '本卦', '본괘', 'หลัก'],
  ['result.texts.huGua', '互卦', '互卦', 'Mutual', 'Mutuo', '互卦', '호괘', 'ซ้อน'],
  ['result.texts.bianGua', '变卦', '變卦', 'Changed', 'Cambiado', '変卦', '변괘', 'เปลี่ยน'],
  ['result.texts.zongGua', '综卦', '綜卦', 'Inverse', 'Inverso', '綜卦', '종괘', 'กลับหัว'],
  ['result.texts.cuoGua', '错卦', '錯卦', 'Complement', 'Complementario', '錯卦', '착괘', 'ตรงข้าม'],
  ['result.relation.wosheng', '体生用：我去生彼，有耗泄之象，事可成但需付出较多心力。', '體生用：我去生彼，有耗洩之象，事可成但需付出較多心力。', 'Body generates use: you feed the matter, which drains you; it can succeed but costs effort.', 'El cuerpo genera el uso: alimentas el asunto y eso te desgasta; puede salir bien pero cuesta esfuerzo.', '体が用を生じる：自分が相手を生かすため消耗があり、成就しても労力を要します。', '체가 용을 생함: 내가 일을 북돋우니 소모가 있고, 이루어지더라도 수고가 큽니다.', 'กายเกื้อการใช้: คุณหล่อเลี้ยงเรื่องนี้จึงสิ้นเปลือง อาจสำเร็จแต่ต้องทุ่มแรง'],
  ['result.relation.shengwo', '用生体：彼来生我，主有助力与收获，事情顺遂。', '用生體：彼來生我，主有助力與收穫，事情順遂。', 'Use generates body: the matter feeds you; help and gain come, things go smoothly.', 'El uso genera el cuerpo: el asunto te nutre; llegan ayuda y ganancia, todo fluye.', '用が体を生じる：相手が自分を生かし、助けと収穫があって順調です。', '용이 체를 생함: 일이 나를 북돋우니 도움과 수확이 있고 순조롭습니다.', 'การใช้เกื้อกาย: เรื่องนี้หนุนคุณ มีผู้ช่วยและผลได้ ราบรื่น'],
  ['result.relation.woke', '体克用：我能制彼，事情可以掌控，但需主动出力。', '體剋用：我能制彼，事情可以掌控，但需主動出力。', 'Body controls use: you have the upper hand and can steer the matter, but must act.', 'El cuerpo controla el uso: tienes ventaja y puedes dirigir el asunto, pero debes actuar.', '体が用を剋す：自分が主導でき事を制御できますが、自ら動く必要があります。', '체가 용을 극함: 내가 주도해 일을 제어할 수 있으나 직접 힘써야 합니다.', 'กายข่มการใช้: คุณได้เปรียบและควบคุมได้ แต่ต้องลงมือเอง'],
  ['result.relation.kewo', '用克体：彼来克我，阻力较大，宜谨慎守成。', '用剋體：彼來剋我，阻力較大，宜謹慎守成。', 'Use controls body: the matter presses on you; resistance is strong, so act with care.', 'El uso controla el cuerpo: el asunto te presiona; hay mucha resistencia, actúa con cautela.', '用が体を剋す：相手に抑えられ抵抗が大きいので、慎重に守るのがよいでしょう。', '용이 체를 극함: 일이 나를 누르니 저항이 커서 신중히 지키는 것이 좋습니다.', 'การใช้ข่มกาย: เรื่องนี้กดดันคุณ อุปสรรคมาก ควรระมัดระวัง'],
  ['result.relation.bihe', '体用比和：彼此同气，事情平稳，多有助益。', '體用比和：彼此同氣，事情平穩，多有助益。', 'Body and use in harmony: both share one element; things stay steady and helpful.', 'Cuerpo y uso en armonía: comparten elemento; todo se mantiene estable y favorable.', '体用比和：同じ気を持ち、事は安定して助けがあります。', '체용 비화: 같은 기운이라 일이 안정되고 도움이 많습니다.', 'กายและการใช้กลมกลืน: ธาตุเดียวกัน เรื่องราวมั่นคงและเกื้อกูล'],
]);

export const XIAOLIUREN_TREES = rowsToTrees([
  ...CATEGORY_ROWS,
  CATEGORY_EMPTY,
  ['basic.heartNumberEmptyTip', '请输入三位 1 到 9 的数字', '請輸入三位 1 到 9 的數字', 'Enter three digits from 1 to 9', 'Introduce tres dígitos del 1 al 9', '1〜9 の数字を三つ入力してください', '1부터 9까지의 숫자 세 개를 입력하세요', 'ใส่ตัวเลข 1 ถึง 9 สามหลัก'],
  ['basic.timeUnit', '时', '時', 'hour', 'hora', '時', '시', 'ชั่วยาม'],
  ['basic.daan', '大安', '大安', 'Great Peace', 'Gran Paz', '大安', '대안', 'ต้าอัน'],
  ['basic.liulian', '留连', '留連', 'Lingering', 'Demora', '留連', '유련', 'หลิวเหลียน'],
  ['basic.suxi', '速喜', '速喜', 'Swift Joy', 'Alegría Pronta', '速喜', '속희', 'ซู่สี่'],
  ['basic.chikou', '赤口', '赤口', 'Red Mouth', 'Boca Roja', '赤口', '적구', 'ชื่อโข่ว'],
  ['basic.xiaoji', '小吉', '小吉', 'Small Fortune', 'Pequeña Fortuna', '小吉', '소길', 'เสี่ยวจี๋'],
  ['basic.kongwang', '空亡', '空亡', 'Emptiness', 'Vacío', '空亡', '공망', 'คงหวัง'],
  ['basic.wood', '木', '木', 'Wood', 'Madera', '木', '목', 'ไม้'],
  ['basic.fire', '火', '火', 'Fire', 'Fuego', '火', '화', 'ไฟ'],
  ['basic.earth', '土', '土', 'Earth', 'Tierra', '土', '토', 'ดิน'],
  ['basic.metal', '金', '金', 'Metal', 'Metal', '金', '금', 'โลหะ'],
  ['basic.water', '水', '水', 'Water', 'Agua', '水', '수', 'น้ำ'],
  ['basic.tianzai', '天灾', '天災', 'Calamity', 'Calamidad', '天災', '천재', 'ภัยธรรมชาติ'],
  ['basic.ganqing', '感情', '感情', 'Feelings', 'Sentimientos', '感情', '감정', 'ความรู้สึก'],
  ['basic.jiee', '劫厄', '劫厄', 'Mishap', 'Percance', '災厄', '겁액', 'เคราะห์'],
  ['basic.shiye', '事业', '事業', 'Career', 'Trabajo', '仕事', '사업', 'การงาน'],
  ['basic.fuyou', '福佑', '福佑', 'Blessing', 'Bendición', '福佑', '복우', 'พร'],
  ['basic.yima', '驿马', '驛馬', 'Travel horse', 'Caballo viajero', '駅馬', '역마', 'ม้าเดินทาง'],
  ['basic.nupu', '奴仆', '奴僕', 'Helpers', 'Ayudantes', '奴僕', '노복', 'ผู้ช่วย'],
  ['basic.fuqi', '夫妻', '夫妻', 'Spouse', 'Pareja', '夫妻', '부부', 'คู่ครอง'],
  ['basic.xiongdi', '兄弟', '兄弟', 'Siblings', 'Hermanos', '兄弟', '형제', 'พี่น้อง'],
  ['basic.minggong', '命宫', '命宮', 'Self', 'Uno mismo', '命宮', '명궁', 'ตนเอง'],
  ['basic.fumu', '父母', '父母', 'Parents', 'Padres', '父母', '부모', 'บิดามารดา'],
  ['basic.zini', '子女', '子女', 'Children', 'Hijos', '子女', '자녀', 'บุตร'],
  ['result.method.1', '心中数', '心中數', 'Heart number', 'Número del corazón', '心の数', '마음의 수', 'เลขในใจ'],
  ['result.method.2', '时间起课', '時間起課', 'By time', 'Por la hora', '時刻', '시간', 'ตามเวลา'],
  ['result.daan', '**大安**：身不动时，五行属木，主安稳吉祥。所谋之事平顺，宜守成静待，出行平安，失物可寻于近处。', '**大安**：身不動時，五行屬木，主安穩吉祥。所謀之事平順，宜守成靜待，出行平安，失物可尋於近處。', '**Great Peace**: wood, stillness. Matters are steady and auspicious; keep to your course and wait calmly. Travel is safe, and lost things are close by.', '**Gran Paz**: madera, quietud. Los asuntos son estables y propicios; mantén el rumbo y espera con calma. Viajar es seguro y lo perdido está cerca.', '**大安**：木に属し、静の象。物事は安定して吉、守って静かに待つのがよく、旅は無事、失せ物は近くにあります。', '**대안**: 목에 속하며 고요함의 상. 일이 안정되고 길하니 지키며 기다리면 좋고, 여행은 평안하며 잃은 물건은 가까이에 있습니다.', '**ต้าอัน**: ธาตุไม้ ความสงบ เรื่องราวมั่นคงเป็นมงคล ควรรักษาและรออย่างใจเย็น การเดินทางปลอดภัย ของหายอยู่ใกล้'],
  ['result.liulian', '**留连**：事难成时，五行属土，主拖延反复。所谋之事进展缓慢，宜耐心等待，不宜急进。', '**留連**：事難成時，五行屬土，主拖延反覆。所謀之事進展緩慢，宜耐心等待，不宜急進。', '**Lingering**: earth, delay. Matters drag and turn back on themselves; be patient and do not force the pace.', '**Demora**: tierra, retraso. Los asuntos se alargan y dan vueltas; ten paciencia y no fuerces el ritmo.', '**留連**：土に属し、遅滞の象。物事は長引き繰り返すので、焦らず辛抱強く待ちましょう。', '**유련**: 토에 속하며 지체의 상. 일이 더디고 반복되니 서두르지 말고 인내하세요.', '**หลิวเหลียน**: ธาตุดิน ความล่าช้า เรื่องยืดเยื้อวนเวียน ควรอดทนอย่าเร่งรีบ'],
  ['result.suxi', '**速喜**：人即至时，五行属火，主喜事临门。消息来得快，所求多能如愿，宜及时把握。', '**速喜**：人即至時，五行屬火，主喜事臨門。消息來得快，所求多能如願，宜及時把握。', '**Swift Joy**: fire, good news. Word comes quickly and wishes are likely granted; seize the moment.', '**Alegría Pronta**: fuego, buenas noticias. Las noticias llegan rápido y los deseos suelen cumplirse; aprovecha el momento.', '**速喜**：火に属し、喜びの象。知らせは早く、願いは叶いやすいので、好機を逃さないように。', '**속희**: 화에 속하며 기쁨의 상. 소식이 빨리 오고 바람이 이루어지기 쉬우니 때를 잡으세요.', '**ซู่สี่**: ธาตุไฟ ข่าวดี ข่าวมาเร็ว ความปรารถนามักสมหวัง ควรคว้าโอกาส'],
  ['result.chikou', '**赤口**：官事凶时，五行属金，主口舌是非。易有争执与误会，宜谨言慎行，避免冲突。', '**赤口**：官事凶時，五行屬金，主口舌是非。易有爭執與誤會，宜謹言慎行，避免衝突。', '**Red Mouth**: metal, quarrels. Disputes and misunderstandings come easily; mind your words and avoid conflict.', '**Boca Roja**: metal, disputas. Surgen fácilmente discusiones y malentendidos; cuida tus palabras y evita conflictos.', '**赤口**：金に属し、口論の象。争いや誤解が起きやすいので、言動を慎み衝突を避けましょう。', '**적구**: 금에 속하며 구설의 상. 다툼과 오해가 생기기 쉬우니 말과 행동을 삼가고 충돌을 피하세요.', '**ชื่อโข่ว**: ธาตุโลหะ การทะเลาะ เกิดข้อพิพาทและความเข้าใจผิดง่าย ระวังคำพูดและหลีกเลี่ยงความขัดแย้ง'],
  ['result.xiaoji', '**小吉**：人来喜时，五行属水，主小有吉利。贵人相助，事情渐入佳境，宜积极行动。', '**小吉**：人來喜時，五行屬水，主小有吉利。貴人相助，事情漸入佳境，宜積極行動。', '**Small Fortune**: water, modest luck. Helpful people appear and things improve step by step; act with confidence.', '**Pequeña Fortuna**: agua, suerte modesta. Aparecen personas que ayudan y todo mejora poco a poco; actúa con confianza.', '**小吉**：水に属し、小さな吉の象。助けてくれる人が現れ、物事は次第に良くなるので積極的に動きましょう。', '**소길**: 수에 속하며 작은 길함의 상. 귀인의 도움이 있고 일이 점점 나아지니 적극적으로 움직이세요.', '**เสี่ยวจี๋**: ธาตุน้ำ โชคเล็กน้อย มีผู้อุปถัมภ์ เรื่องค่อย ๆ ดีขึ้น ควรลงมืออย่างมั่นใจ'],
  ['result.kongwang', '**空亡**：音信稀时，五行属土，主落空无果。所谋之事难有结果，宜暂缓计划，另寻时机。', '**空亡**：音信稀時，五行屬土，主落空無果。所謀之事難有結果，宜暫緩計劃，另尋時機。', '**Emptiness**: earth, nothing comes of it. The matter is unlikely to bear fruit; put plans on hold and wait for another time.', '**Vacío**: tierra, sin resultado. Es poco probable que el asunto dé fruto; aplaza los planes y espera otro momento.', '**空亡**：土に属し、空振りの象。事は実を結びにくいので、計画を控えて別の機会を待ちましょう。', '**공망**: 토에 속하며 허사의 상. 일이 결실을 맺기 어려우니 계획을 미루고 다른 때를 기다리세요.', '**คงหวัง**: ธาตุดิน ว่างเปล่า เรื่องยากจะสำเร็จ ควรพักแผนไว้และรอโอกาสใหม่'],
]);

export const COIN_CODES = ['CLASSIC', 'CNY', 'TWD', 'HKD', 'USD', 'EUR', 'GBP', 'JPY', 'KRW', 'SGD', 'THB', 'MXN'] as const;

export const COIN_TREES = rowsToTrees([
  ['currency.CLASSIC', '传统古铜钱', '傳統古銅錢', 'Classic Coin', 'Moneda clásica', '伝統の古銭', '전통 엽전', 'เหรียญโบราณ'],
  ['currency.CNY', '人民币', '人民幣', 'Chinese Yuan', 'Yuan chino', '人民元', '중국 위안', 'หยวนจีน'],
  ['currency.TWD', '新台币', '新台幣', 'Taiwan Dollar', 'Dólar taiwanés', '台湾ドル', '대만 달러', 'ดอลลาร์ไต้หวัน'],
  ['currency.HKD', '港币', '港幣', 'Hong Kong Dollar', 'Dólar de Hong Kong', '香港ドル', '홍콩 달러', 'ดอลลาร์ฮ่องกง'],
  ['currency.USD', '美元', '美元', 'US Dollar', 'Dólar estadounidense', '米ドル', '미국 달러', 'ดอลลาร์สหรัฐ'],
  ['currency.EUR', '欧元', '歐元', 'Euro', 'Euro', 'ユーロ', '유로', 'ยูโร'],
  ['currency.GBP', '英镑', '英鎊', 'British Pound', 'Libra esterlina', '英ポンド', '영국 파운드', 'ปอนด์สเตอร์ลิง'],
  ['currency.JPY', '日元', '日圓', 'Japanese Yen', 'Yen japonés', '日本円', '일본 엔', 'เยนญี่ปุ่น'],
  ['currency.KRW', '韩元', '韓元', 'South Korean Won', 'Won surcoreano', '韓国ウォン', '대한민국 원', 'วอนเกาหลีใต้'],
  ['currency.SGD', '新加坡元', '新加坡元', 'Singapore Dollar', 'Dólar de Singapur', 'シンガポールドル', '싱가포르 달러', 'ดอลลาร์สิงคโปร์'],
  ['currency.THB', '泰铢', '泰銖', 'Thai Baht', 'Baht tailandés', 'タイバーツ', '태국 바트', 'บาทไทย'],
  ['currency.MXN', '墨西哥比索', '墨西哥比索', 'Mexican Peso', 'Peso mexicano', 'メキシコペソ', '멕시코 페소', 'เปโซเม็กซิโก'],
  ['appearance.title', '铜钱样式', '銅錢樣式', 'Coin style', 'Estilo de moneda', '硬貨のスタイル', '동전 스타일', 'รูปแบบเหรียญ'],
  ['appearance.description', '选择你手边的硬币，按下面的规则认定阴阳面。', '選擇你手邊的硬幣，按下面的規則認定陰陽面。', 'Pick the coins you have at hand and tell their faces apart by the rule below.', 'Elige las monedas que tengas a mano y distingue sus caras con la regla de abajo.', '手元の硬貨を選び、下の規則で陰陽の面を見分けます。', '가지고 있는 동전을 고르고 아래 규칙으로 음양 면을 구분하세요.', 'เลือกเหรียญที่มีอยู่ แล้วแยกหน้าตามกฎด้านล่าง'],
  ['side.yang', '阳面', '陽面', 'Yang face', 'Cara yang', '陽面', '양면', 'หน้าหยาง'],
  ['side.yin', '阴面', '陰面', 'Yin face', 'Cara yin', '陰面', '음면', 'หน้าหยิน'],
  ['guide.title', '摇卦说明', '搖卦說明', 'How to cast with coins', 'Cómo hacer la tirada con monedas', '硬貨での起卦方法', '동전 작괘 방법', 'วิธีโยนเหรียญ'],
  ['guide.rule', '图案简洁、留白较多的一面为阳，图案繁复的一面为阴。三枚同掷，自下而上记录六次。', '圖案簡潔、留白較多的一面為陽，圖案繁複的一面為陰。三枚同擲，自下而上記錄六次。', 'The face with the simpler design and more empty space is yang; the busier face is yin. Toss three coins together six times and record the lines from the bottom up.', 'La cara de diseño más sencillo y con más espacio vacío es yang; la más recargada es yin. Lanza tres monedas juntas seis veces y anota las líneas de abajo arriba.', '図柄が簡素で余白の多い面が陽、図柄の込み入った面が陰です。三枚を同時に六回投げ、下から上へ記録します。', '무늬가 간결하고 여백이 많은 면이 양, 복잡한 면이 음입니다. 세 닢을 함께 여섯 번 던져 아래에서 위로 기록하세요.', 'หน้าที่ลายเรียบและมีที่ว่างมากคือหยาง หน้าที่ลายซับซ้อนคือหยิน โยนสามเหรียญพร้อมกันหกครั้ง บันทึกจากล่างขึ้นบน'],
  ['guide.youngYang', '少阳：一阳两阴（7）', '少陽：一陽兩陰（7）', 'Young yang: one yang and two yin faces (7)', 'Yang joven: una cara yang y dos yin (7)', '少陽：陽一・陰二（7）', '소양: 양 하나, 음 둘 (7)', 'หยางอ่อน: หยางหนึ่ง หยินสอง (7)'],
  ['guide.youngYin', '少阴：两阳一阴（8）', '少陰：兩陽一陰（8）', 'Young yin: two yang and one yin face (8)', 'Yin joven: dos caras yang y una yin (8)', '少陰：陽二・陰一（8）', '소음: 양 둘, 음 하나 (8)', 'หยินอ่อน: หยางสอง หยินหนึ่ง (8)'],
  ['guide.oldYang', '老阳：三个阳面（9，动 ○）', '老陽：三個陽面（9，動 ○）', 'Old yang: three yang faces (9, moving, ○)', 'Yang viejo: tres caras yang (9, móvil, ○)', '老陽：陽三つ（9、動 ○）', '노양: 양면 셋 (9, 동 ○)', 'หยางแก่: หยางสามหน้า (9 เคลื่อน ○)'],
  ['guide.oldYin', '老阴：三个阴面（6，动 ×）', '老陰：三個陰面（6，動 ×）', 'Old yin: three yin faces (6, moving, ×)', 'Yin viejo: tres caras yin (6, móvil, ×)', '老陰：陰三つ（6、動 ×）', '노음: 음면 셋 (6, 동 ×)', 'หยินแก่: หยินสามหน้า (6 เคลื่อน ×)'],
]);

/** The `common` namespace's element words. */
export const CASTING_COMMON_TREES = rowsToTrees([
  ['report.metal', '金', '金', 'Metal', 'Metal', '金', '금', 'โลหะ'],
  ['report.wood', '木', '木', 'Wood', 'Madera', '木', '목', 'ไม้'],
  ['report.water', '水', '水', 'Water', 'Agua', '水', '수', 'น้ำ'],
  ['report.fire', '火', '火', 'Fire', 'Fuego', '火', '화', 'ไฟ'],
  ['report.earth', '土', '土', 'Earth', 'Tierra', '土', '토', 'ดิน'],
]);
