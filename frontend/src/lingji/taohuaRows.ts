// Texts of the peach-blossom view: `desktop` rows and the `taohua` namespace.
// Columns: key, zh-Hans, zh-Hant, en, es, ja, ko, th.
import type { DesktopRow, SingularRow } from '../i18n/desktopRow';
import { rowsToTrees } from '../i18n/textTree';

export const TAOHUA_DESKTOP_ROWS: readonly DesktopRow[] = [
  ['lingji.romance.eyebrow', '合缘 · 桃花正缘', '合緣 · 桃花正緣', 'Affinity · romance', 'Afinidad · romance', '縁 · 恋愛運', '인연 · 도화운', 'ความผูกพัน · ความรัก'],
  ['lingji.romance.description', '以移动端桃花正缘口径为准，将档案、完整大运流年、生成进度与报告放进同一张桌面工作台。', '以行動端桃花正緣口徑為準，將檔案、完整大運流年、生成進度與報告放進同一張桌面工作台。', 'The mobile Romance contract, with profile, full fortune timeline, progress, and report in one desktop workspace.', 'El mismo contrato de Romance del móvil: perfil, línea completa de ciclos, progreso e informe en un espacio de escritorio.', 'モバイルの恋愛運と同じ基準で、命盤・大運流年の全体・生成状況・レポートを一つのデスクトップ画面にまとめます。', '모바일 도화운과 같은 기준으로 명반, 전체 대운·유년, 생성 진행과 보고서를 하나의 데스크톱 작업대에 담았습니다.', 'ใช้เกณฑ์เดียวกับความรักบนมือถือ รวมดวง ไทม์ไลน์วัยจร ความคืบหน้า และรายงานไว้ในพื้นที่ทำงานเดียว'],
  ['lingji.romance.signInTitle', '登录后查看桃花正缘', '登入後查看桃花正緣', 'Sign in for your romance reading', 'Inicia sesión para tu lectura de romance', 'ログインして恋愛運を見る', '로그인하고 도화운 보기', 'เข้าสู่ระบบเพื่อดูดวงความรัก'],
  ['lingji.romance.signInDescription', '档案、生成进度和报告会与移动端及官网使用同一账号同步。', '檔案、生成進度和報告會與行動端及官網使用同一帳號同步。', 'Profiles, generation progress, and reports sync with the same mobile and website account.', 'Perfiles, progreso e informes se sincronizan con la misma cuenta del móvil y la web.', '命盤・生成状況・レポートはモバイルとウェブの同じアカウントで同期されます。', '명반, 생성 진행, 보고서는 모바일·웹과 같은 계정으로 동기화됩니다.', 'ดวง ความคืบหน้า และรายงานซิงก์กับบัญชีเดียวกันบนมือถือและเว็บ'],
  ['lingji.romance.newReading', '新建桃花测算', '新建桃花測算', 'New romance reading', 'Nueva lectura de romance', '新しい恋愛運', '새 도화운 풀이', 'ดูดวงความรักใหม่'],
  ['lingji.romance.search', '搜索档案姓名、八字或关注问题', '搜尋檔案姓名、八字或關注問題', 'Search profile, Bazi, or question', 'Buscar perfil, Bazi o pregunta', '名前・八字・質問で検索', '이름, 팔자, 질문 검색', 'ค้นหาชื่อ ปาจื้อ หรือคำถาม'],
  ['lingji.romance.loadingHistory', '正在读取云端桃花记录…', '正在讀取雲端桃花記錄…', 'Loading cloud romance records…', 'Cargando registros de romance…', 'クラウドの恋愛運記録を読み込み中…', '클라우드 도화운 기록을 불러오는 중…', 'กำลังโหลดบันทึกความรักจากคลาวด์…'],
  ['lingji.romance.emptyHistory', '还没有保存过桃花测算', '還沒有保存過桃花測算', 'No saved romance readings yet.', 'Aún no hay lecturas de romance guardadas.', '保存した恋愛運はまだありません。', '저장된 도화운 풀이가 아직 없습니다.', 'ยังไม่มีดวงความรักที่บันทึกไว้'],
  ['lingji.romance.noMatch', '当前筛选没有匹配的桃花记录', '目前篩選沒有相符的桃花記錄', 'No romance records match these filters.', 'Ningún registro de romance coincide con estos filtros.', '条件に合う恋愛運の記録はありません。', '조건에 맞는 도화운 기록이 없습니다.', 'ไม่มีบันทึกความรักที่ตรงกับตัวกรอง'],
  ['lingji.romance.selectRecord', '选择这条桃花记录', '選擇這筆桃花記錄', 'Select this romance record', 'Seleccionar este registro', 'この記録を選択', '이 기록 선택', 'เลือกบันทึกนี้'],
  ['lingji.romance.composeEyebrow', '正缘窗口', '正緣窗口', 'Relationship windows', 'Ventanas de relación', 'ご縁の時期', '인연의 시기', 'ช่วงเวลาแห่งความรัก'],
  ['lingji.romance.composeTitle', '从自己的生命节律看见相遇时机', '從自己的生命節律看見相遇時機', 'See relationship timing through your life rhythm', 'Descubre el momento del encuentro en el ritmo de tu vida', '人生のリズムから出会いの時期を見る', '삶의 리듬에서 만남의 때를 보기', 'มองจังหวะการพบรักผ่านจังหวะชีวิต'],
  ['lingji.romance.composeHint', '选择准确命盘后，会连同十步大运和完整流年交给云端分析；也可补充最想了解的问题。', '選擇準確命盤後，會連同十步大運和完整流年交給雲端分析；也可補充最想了解的問題。', 'Choose an exact profile to include ten fortune cycles and every annual period, then optionally add your key question.', 'Elige un perfil exacto para incluir diez ciclos y cada año; si quieres, añade tu pregunta clave.', '正確な命盤を選ぶと十の大運と全流年が分析に送られます。知りたい質問も添えられます。', '정확한 명반을 고르면 열 개의 대운과 모든 유년이 분석에 포함됩니다. 궁금한 질문도 덧붙일 수 있습니다.', 'เลือกดวงที่แม่นยำเพื่อรวมสิบวัยจรและทุกปี แล้วเพิ่มคำถามสำคัญได้'],
  ['lingji.romance.profileHint', '桃花正缘必须关联一个出生时辰准确的账号命盘。', '桃花正緣必須關聯一個出生時辰準確的帳號命盤。', 'Romance analysis requires an account profile with an exact birth hour.', 'El análisis de romance requiere un perfil de la cuenta con hora exacta de nacimiento.', '恋愛運には出生時刻が正確なアカウントの命盤が必要です。', '도화운 분석에는 출생 시각이 정확한 계정 명반이 필요합니다.', 'การวิเคราะห์ความรักต้องใช้ดวงในบัญชีที่มีเวลาเกิดแน่นอน'],
  ['lingji.romance.profileSourceRequired', '请先让账号命盘同步完成；本地示例档案不会提交给桃花服务。', '請先讓帳號命盤同步完成；本地示例檔案不會提交給桃花服務。', 'Wait for account profiles to sync. Local samples are never sent to the romance service.', 'Espera a que se sincronicen los perfiles. Los ejemplos locales nunca se envían.', 'アカウントの命盤の同期を待ってください。ローカルのサンプルは送信されません。', '계정 명반 동기화를 기다려 주세요. 로컬 예시는 전송되지 않습니다.', 'รอให้ดวงในบัญชีซิงก์ก่อน ตัวอย่างในเครื่องจะไม่ถูกส่ง'],
  ['lingji.romance.selfProfile', '本人档案', '本人檔案', 'Self profile', 'Perfil propio', '本人', '본인', 'ดวงของฉัน'],
  ['lingji.romance.archiveProfile', '他人档案', '他人檔案', 'Archive profile', 'Perfil del archivo', '保存した命盤', '보관 명반', 'ดวงในคลัง'],
  ['lingji.romance.questionLabel', '最想了解的问题', '最想了解的問題', 'Your key question', 'Tu pregunta clave', '知りたいこと', '가장 궁금한 질문', 'คำถามสำคัญของคุณ'],
  ['lingji.romance.questionHint', '选填；聚焦相遇时间、关系模式或适合自己的伴侣画像。', '選填；聚焦相遇時間、關係模式或適合自己的伴侶畫像。', 'Optional: focus on timing, relationship patterns, or a compatible partner profile.', 'Opcional: el momento, los patrones de relación o la pareja afín.', '任意：出会いの時期、関係のパターン、合う相手像など。', '선택: 만남의 시기, 관계 패턴, 어울리는 상대 등.', 'ไม่บังคับ: เวลา รูปแบบความสัมพันธ์ หรือคู่ที่เหมาะ'],
  ['lingji.romance.questionPlaceholder', '例如：未来两年更适合在哪类场景认识稳定伴侣？', '例如：未來兩年更適合在哪類場景認識穩定伴侶？', 'For example: Where might I meet a stable partner in the next two years?', 'Por ejemplo: ¿dónde podría conocer a una pareja estable en los próximos dos años?', '例：この二年、どんな場で安定した相手に出会えそうですか？', '예: 앞으로 2년 동안 어떤 자리에서 안정적인 짝을 만날까요?', 'เช่น อีกสองปีข้างหน้าจะพบคู่ที่มั่นคงในที่แบบไหน'],
  ['lingji.romance.contextEyebrow', '移动端计算快照', '行動端計算快照', 'Mobile calculation snapshot', 'Instantánea del cálculo móvil', 'モバイルと同じ計算', '모바일 계산 스냅샷', 'ภาพรวมการคำนวณแบบมือถือ'],
  ['lingji.romance.timelineTitle', '十步大运与流年上下文', '十步大運與流年上下文', 'Ten fortune cycles and annual context', 'Diez ciclos y contexto anual', '十の大運と流年', '열 개 대운과 유년 맥락', 'สิบวัยจรและบริบทรายปี'],
  ['lingji.romance.timelineCount', '共 {{count}} 步', '共 {{count}} 步', '{{count}} cycles', '{{count}} ciclos', '全 {{count}} 運', '총 {{count}}개', '{{count}} ช่วง'],
  ['lingji.romance.timelineHint', '下列完整数组随记录保存，确保桌面端与移动端分析使用同一时间轴。', '下列完整陣列隨記錄保存，確保桌面端與行動端分析使用同一時間軸。', 'The full arrays are saved with the record so desktop and mobile analyze the same timeline.', 'Las listas completas se guardan con el registro para que escritorio y móvil analicen la misma línea.', '以下の全データは記録と一緒に保存され、デスクトップとモバイルが同じ時間軸で分析します。', '아래 전체 목록은 기록과 함께 저장되어 데스크톱과 모바일이 같은 시간축을 씁니다.', 'ข้อมูลทั้งหมดด้านล่างบันทึกพร้อมรายการ เพื่อให้เดสก์ท็อปและมือถือใช้ไทม์ไลน์เดียวกัน'],
  ['lingji.romance.beforeLuck', '起运前', '起運前', 'Before first cycle', 'Antes del primer ciclo', '起運前', '대운 전', 'ก่อนเข้าวัยจร'],
  ['lingji.romance.ageUnit', '岁', '歲', 'years old', 'años', '歳', '세', 'ปี'],
  ['lingji.romance.years', '个流年', '個流年', 'annual periods', 'periodos anuales', '流年', '유년', 'ปีจร'],
  ['lingji.romance.mingGong', '命宫', '命宮', 'Life Palace', 'Palacio de la vida', '命宮', '명궁', 'วังชีวิต'],
  ['lingji.romance.syncDescription', '保存免费；确认生成时才按移动端同一中阶分析价格与会员倍率扣除泓贝。', '保存免費；確認生成時才按行動端同一中階分析價格與會員倍率扣除泓貝。', 'Saving is free. Generation uses the same mobile middle-analysis price and membership multiplier.', 'Guardar es gratis. Generar usa el mismo precio medio del móvil y tu multiplicador.', '保存は無料。生成時のみモバイルと同じ中級分析価格と会員倍率で泓貝を消費します。', '저장은 무료입니다. 생성 시 모바일과 같은 중급 분석 가격과 회원 배율로 차감됩니다.', 'บันทึกฟรี ตอนสร้างจะหักเครดิตตามราคาวิเคราะห์ระดับกลางและตัวคูณสมาชิกเดียวกับมือถือ'],
  ['lingji.romance.historyLoadFailed', '桃花历史读取失败，请稍后重试。', '桃花歷史讀取失敗，請稍後重試。', 'Could not load romance history. Try again shortly.', 'No se pudo cargar el historial de romance. Inténtalo en breve.', '恋愛運の履歴を読み込めませんでした。後でもう一度お試しください。', '도화운 기록을 불러오지 못했습니다. 잠시 후 다시 시도하세요.', 'โหลดประวัติความรักไม่ได้ โปรดลองใหม่ภายหลัง'],
  ['lingji.romance.reportLoadFailed', '完整桃花报告读取失败，请重试。', '完整桃花報告讀取失敗，請重試。', 'Could not load the full romance report. Try again.', 'No se pudo cargar el informe completo. Inténtalo otra vez.', '恋愛運レポートを読み込めませんでした。再試行してください。', '도화운 보고서를 불러오지 못했습니다. 다시 시도하세요.', 'โหลดรายงานความรักฉบับเต็มไม่ได้ โปรดลองอีกครั้ง'],
  ['lingji.romance.savedSuccess', '桃花记录已保存，未扣除泓贝。', '桃花記錄已保存，未扣除泓貝。', 'Romance record saved. No credits charged.', 'Registro guardado. No se cobraron créditos.', '恋愛運を保存しました。泓貝は消費していません。', '도화운 기록을 저장했습니다. 홍베는 차감되지 않았습니다.', 'บันทึกแล้ว ไม่มีการหักเครดิต'],
  ['lingji.romance.deleteConfirm', '确定删除选中的 {{count}} 条桃花记录吗？此操作会同步到账号云端。', '確定刪除選中的 {{count}} 筆桃花記錄嗎？此操作會同步到帳號雲端。', 'Delete {{count}} selected romance records? This syncs to the account cloud.', '¿Eliminar {{count}} registros seleccionados? Se sincroniza con la nube de la cuenta.', '選択した {{count}} 件の記録を削除しますか？アカウントのクラウドにも反映されます。', '선택한 기록 {{count}}개를 삭제할까요? 계정 클라우드에도 반영됩니다.', 'ลบ {{count}} บันทึกที่เลือกหรือไม่ การลบจะซิงก์กับคลาวด์ของบัญชี'],
  ['lingji.romance.deletedSuccess', '所选桃花记录已删除。', '所選桃花記錄已刪除。', 'Selected romance records deleted.', 'Registros seleccionados eliminados.', '選択した記録を削除しました。', '선택한 기록을 삭제했습니다.', 'ลบบันทึกที่เลือกแล้ว'],
  ['lingji.romance.analysisEyebrow', '桃花正缘 · AI', '桃花正緣 · AI', 'Romance · AI', 'Romance · IA', '恋愛運 · AI', '도화운 · AI', 'ความรัก · AI'],
  ['lingji.romance.loadingReport', '正在读取完整桃花报告…', '正在讀取完整桃花報告…', 'Loading the full romance report…', 'Cargando el informe completo…', 'レポートを読み込み中…', '보고서를 불러오는 중…', 'กำลังโหลดรายงานฉบับเต็ม…'],
  ['lingji.romance.savedTitle', '桃花记录已保存', '桃花記錄已保存', 'Romance record saved', 'Registro de romance guardado', '記録を保存しました', '기록을 저장했습니다', 'บันทึกแล้ว'],
  ['lingji.romance.savedHint', '这一步不会扣费。可以现在生成完整报告，也可以稍后从历史记录继续。', '這一步不會扣費。可以現在生成完整報告，也可以稍後從歷史記錄繼續。', 'No credits were charged. Generate the full report now or continue later from history.', 'No se cobraron créditos. Genera el informe ahora o sigue más tarde desde el historial.', 'この段階では消費しません。今すぐ生成するか、後で履歴から続けられます。', '이 단계는 무료입니다. 지금 보고서를 만들거나 나중에 기록에서 이어 가세요.', 'ขั้นนี้ไม่หักเครดิต สร้างรายงานตอนนี้หรือทำต่อจากประวัติภายหลังได้'],
  ['lingji.romance.failedHint', '本次生成未完成，桃花记录仍在历史中，可以再次尝试。', '本次生成未完成，桃花記錄仍在歷史中，可以再次嘗試。', 'Generation did not finish. The record remains saved and can be retried.', 'La generación no terminó. El registro sigue guardado y puedes reintentar.', '生成が完了しませんでした。記録は残っているので再試行できます。', '생성이 끝나지 않았습니다. 기록은 남아 있으니 다시 시도할 수 있습니다.', 'การสร้างไม่เสร็จ บันทึกยังอยู่และลองใหม่ได้'],
  ['lingji.romance.confirmTitle', '确认生成桃花正缘报告', '確認生成桃花正緣報告', 'Confirm romance report', 'Confirmar informe de romance', '恋愛運レポートの生成を確認', '도화운 보고서 생성 확인', 'ยืนยันการสร้างรายงานความรัก'],
  ['lingji.romance.confirmDescription', '保存本身免费；确认后才提交生成任务，并按当前账号的中阶分析价格与会员倍率扣费。', '保存本身免費；確認後才提交生成任務，並按目前帳號的中階分析價格與會員倍率扣費。', 'Saving is free. Confirmation starts generation at the account middle-analysis price and multiplier.', 'Guardar es gratis. Al confirmar se genera con el precio medio de la cuenta y su multiplicador.', '保存は無料です。確認すると中級分析価格と会員倍率で生成を開始します。', '저장은 무료입니다. 확인하면 계정의 중급 분석 가격과 배율로 생성이 시작됩니다.', 'บันทึกฟรี เมื่อยืนยันจะเริ่มสร้างตามราคาวิเคราะห์ระดับกลางและตัวคูณของบัญชี'],
];

const TAOHUA_ROWS: readonly DesktopRow[] = [
  ['title', '桃花正缘', '桃花正緣', 'Romance', 'Romance', '恋愛運', '도화운', 'ดวงความรัก'],
  ['description', '结合传统智慧与行为模式，AI会为您指出个人魅力值更高、社交能量更活跃的人生阶段，这是您拓展优质圈层、遇见心仪对象的黄金窗口。', '結合傳統智慧與行為模式，AI會為您指出個人魅力值更高、社交能量更活躍的人生階段，這是您拓展優質圈層、遇見心儀對象的黃金窗口。', 'AI identifies when your charm and social energy peak - the golden window for meeting your ideal partner.', 'La IA señala cuándo tu encanto y tu energía social están en su punto: la ventana dorada para conocer a tu pareja ideal.', 'AIが魅力と社交運の高まる時期を示します。理想の相手に出会う絶好の時期です。', 'AI가 매력과 사교 에너지가 가장 높은 시기를 알려 줍니다. 이상형을 만날 황금기입니다.', 'AI ชี้ช่วงที่เสน่ห์และพลังทางสังคมสูงสุด ช่วงทองของการพบคู่ในฝัน'],
  ['history', '历史记录', '歷史記錄', 'History', 'Historial', '履歴', '기록', 'ประวัติ'],
  ['person', '档案', '檔案', 'Profile', 'Perfil', '命盤', '명반', 'ดวง'],
  ['reportTitle', '桃花正缘报告', '桃花正緣報告', 'Romance Report', 'Informe de romance', '恋愛運レポート', '도화운 보고서', 'รายงานความรัก'],
  ['selectProfile', '从档案管理中选择', '從檔案管理中選擇', 'Select', 'Seleccionar', '選択', '선택', 'เลือก'],
  ['notSelected', '未选择', '未選擇', 'Not Selected', 'Sin seleccionar', '未選択', '선택 안 함', 'ยังไม่เลือก'],
  ['save', '保存结果', '保存結果', 'Save', 'Guardar', '保存', '저장', 'บันทึก'],
  ['generate', 'AI洞悉', 'AI洞悉', 'AI Analysis', 'Análisis IA', 'AI分析', 'AI 분석', 'วิเคราะห์ด้วย AI'],
  ['generating', '正在分析中...', '正在分析中...', 'Analyzing...', 'Analizando...', '分析中...', '분석 중...', 'กำลังวิเคราะห์...'],
  ['insufficientBalance', '余额不足', '餘額不足', 'Insufficient balance', 'Saldo insuficiente', '残高不足', '잔액 부족', 'ยอดคงเหลือไม่พอ'],
  ['saveFailed', '保存失败', '保存失敗', 'Save failed', 'No se pudo guardar', '保存に失敗しました', '저장 실패', 'บันทึกไม่สำเร็จ'],
  ['generateFailed', '生成失败', '生成失敗', 'Generation failed', 'La generación falló', '生成に失敗しました', '생성 실패', 'สร้างไม่สำเร็จ'],
  ['deleteFailed', '删除失败', '刪除失敗', 'Delete failed', 'No se pudo eliminar', '削除に失敗しました', '삭제 실패', 'ลบไม่สำเร็จ'],
  ['status.saved', '已保存', '已保存', 'Saved', 'Guardado', '保存済み', '저장됨', 'บันทึกแล้ว'],
  ['status.generating', '生成中', '生成中', 'Generating', 'Generando', '生成中', '생성 중', 'กำลังสร้าง'],
  ['status.completed', '已完成', '已完成', 'Completed', 'Completado', '完了', '완료', 'เสร็จแล้ว'],
  ['status.failed', '生成失败', '生成失敗', 'Failed', 'Falló', '失敗', '실패', 'ล้มเหลว'],
];

export const TAOHUA_TREES = rowsToTrees(TAOHUA_ROWS);

/** The singular forms of the counted texts above. */
export const TAOHUA_SINGULARS: readonly SingularRow[] = [
  ['lingji.romance.timelineCount', '{{count}} cycle', '{{count}} ciclo'],
  ['lingji.romance.deleteConfirm', 'Delete {{count}} selected romance record? This syncs to the account cloud.', '¿Eliminar {{count}} registro seleccionado? Se sincroniza con la nube de la cuenta.'],
];
