// Texts of the bone-weight view: `desktop` rows and the `chenggu` namespace.
// Columns: key, zh-Hans, zh-Hant, en, es, ja, ko, th.
import type { DesktopRow, SingularRow } from '../i18n/desktopRow';
import { rowsToTrees } from '../i18n/textTree';

export const CHENGGU_DESKTOP_ROWS: readonly DesktopRow[] = [
  ['lingji.chenggu.eyebrow', '命理术数 · 称骨', '命理術數 · 稱骨', 'Fate calculation · bone weighing', 'Cálculo del destino · peso de los huesos', '命理 · 称骨', '명리 · 칭골', 'คำนวณชะตา · ชั่งกระดูก'],
  ['lingji.chenggu.inputEyebrow', '出生信息', '出生資訊', 'Birth details', 'Datos de nacimiento', '出生情報', '출생 정보', 'ข้อมูลการเกิด'],
  ['lingji.chenggu.profileTitle', '从命盘档案计算', '從命盤檔案計算', 'Calculate from a profile', 'Calcular desde un perfil', '命盤から計算', '명반으로 계산', 'คำนวณจากดวง'],
  ['lingji.chenggu.guestTitle', '手动输入出生时间', '手動輸入出生時間', 'Enter birth time', 'Introduce la hora de nacimiento', '出生日時を入力', '출생 시각 입력', 'กรอกเวลาเกิด'],
  ['lingji.chenggu.guestHint', '访客也可在本机计算；出生数据不会发送到服务器。', '訪客也可在本機計算；出生資料不會傳送到伺服器。', 'Guests can calculate locally; birth data is not sent to the server.', 'Los invitados pueden calcular en el equipo; los datos no se envían al servidor.', 'ゲストもこの端末で計算できます。出生データはサーバーに送られません。', '게스트도 이 기기에서 계산할 수 있으며, 출생 정보는 서버로 보내지 않습니다.', 'ผู้เยี่ยมชมคำนวณในเครื่องได้ ข้อมูลการเกิดไม่ถูกส่งไปยังเซิร์ฟเวอร์'],
  ['lingji.chenggu.birthDate', '出生日期', '出生日期', 'Birth date', 'Fecha de nacimiento', '生年月日', '생년월일', 'วันเกิด'],
  ['lingji.chenggu.birthTime', '出生时间', '出生時間', 'Birth time', 'Hora de nacimiento', '出生時刻', '출생 시각', 'เวลาเกิด'],
  ['lingji.chenggu.gender', '性别', '性別', 'Gender', 'Género', '性別', '성별', 'เพศ'],
  ['lingji.chenggu.calculate', '开始称骨', '開始稱骨', 'Calculate weight', 'Calcular el peso', '称骨を計算', '칭골 계산', 'คำนวณน้ำหนัก'],
  ['lingji.chenggu.invalidDate', '请选择 1800—2050 年内的有效出生日期与时间。', '請選擇 1800—2050 年內的有效出生日期與時間。', 'Choose a valid birth date and time between 1800 and 2050.', 'Elige una fecha y hora válidas entre 1800 y 2050.', '1800〜2050年の正しい生年月日と時刻を選んでください。', '1800~2050년 사이의 올바른 날짜와 시각을 고르세요.', 'เลือกวันและเวลาเกิดที่ถูกต้องระหว่างปี 1800 ถึง 2050'],
  ['lingji.chenggu.unknownHour', '该档案未记录出生时辰，补充准确时间后才能称骨。', '該檔案未記錄出生時辰，補充準確時間後才能稱骨。', 'This profile has no birth hour. Add an exact time before calculating.', 'Este perfil no tiene hora de nacimiento. Añade la hora exacta antes de calcular.', 'この命盤には出生時刻がありません。正確な時刻を追加してください。', '이 명반에는 출생 시각이 없습니다. 정확한 시각을 넣은 뒤 계산하세요.', 'ดวงนี้ไม่มีเวลาเกิด โปรดเพิ่มเวลาที่แน่นอนก่อนคำนวณ'],
  ['lingji.chenggu.invalidProfile', '该档案的出生时间无法计算，请先检查档案。', '該檔案的出生時間無法計算，請先檢查檔案。', 'This profile has an invalid birth time. Check the profile first.', 'La hora de nacimiento de este perfil no es válida. Revisa el perfil.', 'この命盤の出生時刻では計算できません。命盤を確認してください。', '이 명반의 출생 시각으로는 계산할 수 없습니다. 명반을 확인하세요.', 'เวลาเกิดของดวงนี้คำนวณไม่ได้ โปรดตรวจสอบดวงก่อน'],
  ['lingji.chenggu.sampleProfile', '当前显示的是明确标注的本地示例档案，不会写入云端。', '目前顯示的是明確標註的本地示例檔案，不會寫入雲端。', 'This is a clearly labeled local sample and is not saved to the cloud.', 'Es un ejemplo local claramente marcado y no se guarda en la nube.', 'これは明示されたローカルのサンプルで、クラウドには保存されません。', '이것은 표시된 로컬 예시이며 클라우드에 저장되지 않습니다.', 'นี่คือตัวอย่างในเครื่องที่ระบุชัดเจน และไม่ถูกบันทึกบนคลาวด์'],
  ['lingji.chenggu.method', '以有效出生墙钟换算农历，闰月十六日起按下一月骨重；四项均以“钱”相加，避免浮点误差。', '以有效出生牆鐘換算農曆，閏月十六日起按下一月骨重；四項均以「錢」相加，避免浮點誤差。', 'Uses effective wall-clock birth time, shifts leap-month days after the 15th, and sums integer qian to avoid rounding drift.', 'Usa la hora local efectiva de nacimiento, pasa al mes siguiente tras el día 15 de un mes intercalar y suma qian enteros sin redondeos.', '有効な出生時刻で旧暦に換算し、閏月の16日以降は翌月の骨重を使います。四項目は「銭」の整数で合計します。', '유효한 출생 시각으로 음력을 구하고, 윤달 16일부터는 다음 달 무게를 씁니다. 네 항목은 정수 전으로 더합니다.', 'ใช้เวลาเกิดจริงแปลงเป็นจันทรคติ หลังวันที่ 15 ของเดือนอธิกมาสใช้น้ำหนักเดือนถัดไป และรวมเป็นเฉียนจำนวนเต็ม'],
  ['lingji.chenggu.resultEyebrow', '称骨批命', '稱骨批命', 'Bone-weight reading', 'Lectura del peso de los huesos', '称骨の鑑定', '칭골 풀이', 'คำทำนายน้ำหนักกระดูก'],
  ['lingji.chenggu.weightFormat', '{{liang}} 两 {{qian}} 钱', '{{liang}} 兩 {{qian}} 錢', '{{liang}} liang {{qian}} qian', '{{liang}} liang {{qian}} qian', '{{liang}} 両 {{qian}} 銭', '{{liang}}냥 {{qian}}전', '{{liang}} เหลียง {{qian}} เฉียน'],
  ['lingji.chenggu.grade.light', '清简', '清簡', 'Light', 'Ligero', '軽やか', '가벼움', 'เบา'],
  ['lingji.chenggu.grade.medium', '平衡', '平衡', 'Balanced', 'Equilibrado', '釣り合い', '균형', 'สมดุล'],
  ['lingji.chenggu.grade.good', '丰厚', '豐厚', 'Abundant', 'Abundante', '豊か', '풍족', 'อุดม'],
  ['lingji.chenggu.grade.rich', '厚重', '厚重', 'Weighty', 'De peso', '重厚', '묵직함', 'หนักแน่น'],
  ['lingji.chenggu.formula', '年、月、日、时四项骨重加总', '年、月、日、時四項骨重加總', 'Sum of year, month, day, and hour weights', 'Suma de los pesos de año, mes, día y hora', '年・月・日・時の骨重の合計', '연·월·일·시 네 무게의 합', 'ผลรวมน้ำหนักปี เดือน วัน และยาม'],
  ['lingji.chenggu.qian', '{{count}} 钱', '{{count}} 錢', '{{count}} qian', '{{count}} qian', '{{count}} 銭', '{{count}}전', '{{count}} เฉียน'],
  ['lingji.chenggu.qianUnit', '钱', '錢', 'qian', 'qian', '銭', '전', 'เฉียน'],
  ['lingji.chenggu.total', '合计骨重', '合計骨重', 'Total weight', 'Peso total', '合計の骨重', '총 무게', 'น้ำหนักรวม'],
  ['lingji.chenggu.original', '袁天罡称骨歌 · 原典', '袁天罡稱骨歌 · 原典', 'Yuan Tiangang verse · original', 'Verso de Yuan Tiangang · original', '袁天罡称骨歌 · 原典', '원천강 칭골가 · 원전', 'บทกลอนหยวนเทียนกัง · ต้นฉบับ'],
  ['lingji.chenggu.classicTitle', '古籍称骨批注', '古籍稱骨批註', 'Classical bone-weight note', 'Nota clásica del peso de los huesos', '古典の称骨注釈', '고전 칭골 주해', 'บันทึกน้ำหนักกระดูกแบบดั้งเดิม'],
  ['lingji.chenggu.classicUnavailable', '此档位古籍未分列当前性别的称骨歌。', '此檔位古籍未分列當前性別的稱骨歌。', 'The source does not list a separate verse for this gender at this weight.', 'La fuente no da un verso propio para este género con este peso.', 'この重さでは古典にこの性別の歌が別に記されていません。', '이 무게에는 고전에 이 성별의 노래가 따로 없습니다.', 'ต้นฉบับไม่มีบทกลอนแยกสำหรับเพศนี้ที่น้ำหนักนี้'],
  ['lingji.chenggu.leapKept', '当前为闰月上半月，沿用本月月骨。', '目前為閏月上半月，沿用本月月骨。', 'Leap-month first half: this month’s weight is retained.', 'Primera mitad del mes intercalar: se mantiene el peso de este mes.', '閏月の前半なので、その月の骨重を使います。', '윤달 전반이므로 이달의 무게를 그대로 씁니다.', 'ครึ่งแรกของเดือนอธิกมาส ใช้น้ำหนักของเดือนนี้'],
  ['lingji.chenggu.leapShifted', '当前为闰月十六日以后，按下一月月骨计算。', '目前為閏月十六日以後，按下一月月骨計算。', 'After leap-month day 15: the following month’s weight is used.', 'Tras el día 15 del mes intercalar: se usa el peso del mes siguiente.', '閏月の16日以降なので、翌月の骨重で計算します。', '윤달 16일 이후이므로 다음 달 무게로 계산합니다.', 'หลังวันที่ 15 ของเดือนอธิกมาส ใช้น้ำหนักของเดือนถัดไป'],
  ['lingji.chenggu.disclaimer', '称骨属于传统民俗文化参考，不替代医疗、法律、财务或人生重大决策。', '稱骨屬於傳統民俗文化參考，不替代醫療、法律、財務或人生重大決策。', 'Bone weighing is cultural folklore and does not replace medical, legal, financial, or major life advice.', 'El peso de los huesos es folclore y no sustituye consejo médico, legal, financiero ni decisiones vitales.', '称骨は伝統的な民俗文化であり、医療・法律・金銭や人生の重大な判断の代わりにはなりません。', '칭골은 전통 민속 문화이며 의료·법률·재정이나 중대한 결정을 대신하지 않습니다.', 'การชั่งกระดูกเป็นคติชนพื้นบ้าน ไม่ใช่คำแนะนำทางการแพทย์ กฎหมาย การเงิน หรือการตัดสินใจสำคัญ'],
  ['lingji.chenggu.guestSubject', '访客', '訪客', 'Guest', 'Invitado', 'ゲスト', '게스트', 'ผู้เยี่ยมชม'],
  ['lingji.chenggu.emptyTitle', '等待出生信息', '等待出生資訊', 'Waiting for birth details', 'Esperando los datos de nacimiento', '出生情報を待っています', '출생 정보를 기다리는 중', 'รอข้อมูลการเกิด'],
  ['lingji.chenggu.emptyProfile', '选择一份有准确出生时辰的档案后，将在这里显示完整称骨结果。', '選擇一份有準確出生時辰的檔案後，將在這裡顯示完整稱骨結果。', 'Choose a profile with an exact birth hour to show the full result here.', 'Elige un perfil con hora exacta para ver aquí el resultado completo.', '出生時刻が正確な命盤を選ぶと、ここに結果が表示されます。', '출생 시각이 정확한 명반을 고르면 여기에 결과가 표시됩니다.', 'เลือกดวงที่มีเวลาเกิดแน่นอน เพื่อแสดงผลเต็มที่นี่'],
  ['lingji.chenggu.emptyGuest', '填写日期、时间与性别后开始本地计算。', '填寫日期、時間與性別後開始本地計算。', 'Enter date, time, and gender to calculate locally.', 'Introduce fecha, hora y género para calcular en el equipo.', '日付・時刻・性別を入力するとこの端末で計算します。', '날짜, 시각, 성별을 입력하면 이 기기에서 계산합니다.', 'กรอกวัน เวลา และเพศ เพื่อคำนวณในเครื่อง'],
  ['lingji.localCalculation', '本机即时计算', '本機即時計算', 'Instant local calculation', 'Cálculo local al instante', 'この端末ですぐ計算', '이 기기에서 즉시 계산', 'คำนวณในเครื่องทันที'],
];

const CHENGGU_ROWS: readonly DesktopRow[] = [
  ['title', '袁天罡称骨', '袁天罡稱骨', 'Bone Weight', 'Peso de los huesos', '袁天罡称骨', '원천강 칭골', 'ชั่งกระดูก'],
  ['description', '通过出生年月日时计算骨重，预测人生命运吉凶', '透過出生年月日時計算骨重，預測人生命運吉凶', 'Calculate destiny bone weight based on birth date and time.', 'Calcula el peso de los huesos del destino según la fecha y hora de nacimiento.', '生年月日と時刻から骨重を計算し、運命の吉凶を占います。', '출생 연월일시로 뼈의 무게를 계산해 운명의 길흉을 봅니다.', 'คำนวณน้ำหนักกระดูกตามวันและเวลาเกิด เพื่อทำนายโชคชะตา'],
  ['selectArchive', '选择档案', '選擇檔案', 'Select', 'Seleccionar', '選択', '선택', 'เลือก'],
  ['yearPillar', '年柱', '年柱', 'Yr', 'Año', '年柱', '연주', 'ปี'],
  ['monthPillar', '月柱', '月柱', 'Mo', 'Mes', '月柱', '월주', 'เดือน'],
  ['dayPillar', '日柱', '日柱', 'Dy', 'Día', '日柱', '일주', 'วัน'],
  ['timePillar', '时柱', '時柱', 'Hr', 'Hora', '時柱', '시주', 'ยาม'],
  ['boneWeight', '骨重', '骨重', 'Bone Weight', 'Peso', '骨重', '뼈 무게', 'น้ำหนักกระดูก'],
  ['bazi', '生辰八字', '生辰八字', 'Birth Chart', 'Carta natal', '生年八字', '사주팔자', 'ดวงกำเนิด'],
  ['ganzhiInfo', '干支信息', '干支資訊', 'Four Pillars', 'Cuatro pilares', '干支', '간지', 'สี่เสา'],
];

export const CHENGGU_TREES = rowsToTrees(CHENGGU_ROWS);

/** The singular forms of the counted texts above. */
export const CHENGGU_SINGULARS: readonly SingularRow[] = [
  ['lingji.chenggu.qian', '{{count}} qian', '{{count}} qian'],
];
