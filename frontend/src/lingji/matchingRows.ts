// Texts of the marriage and partnership matching views: their `desktop` rows
// and the `hehun` and `hehuo` namespaces.
// Columns: key, zh-Hans, zh-Hant, en, es, ja, ko, th.
import type { DesktopRow, SingularRow } from '../i18n/desktopRow';
import { rowsToTrees } from '../i18n/textTree';

export const MATCHING_ROWS: readonly DesktopRow[] = [
  ['lingji.compatibility.description', '从云端档案选择两位对象，对照命盘看婚恋契合度。', '從雲端檔案選擇兩位對象，對照命盤看婚戀契合度。', 'Pick two cloud profiles and compare their charts for marriage compatibility.', 'Elige dos perfiles de la nube y compara sus cartas para ver la compatibilidad.', 'クラウドのプロフィールから二人を選び、命盤を照らして相性を見ます。', '클라우드 프로필에서 두 사람을 골라 명반으로 결혼 궁합을 봅니다.', 'เลือกโปรไฟล์บนคลาวด์สองคน แล้วเทียบดวงดูความเข้ากัน'],
  ['lingji.compatibility.eyebrow', '合缘 · 八字合婚', '合緣 · 八字合婚', 'Affinity · compatibility', 'Afinidad · compatibilidad', '縁 · 八字の相性', '인연 · 사주 궁합', 'วาสนา · ดูคู่'],
  ['lingji.compatibility.signInTitle', '登录后进行八字合婚', '登入後進行八字合婚', 'Sign in for compatibility', 'Inicia sesión para ver la compatibilidad', 'ログインして相性を見る', '로그인하고 궁합 보기', 'เข้าสู่ระบบเพื่อดูคู่'],
  ['lingji.compatibility.signInDescription', '双方档案、历史与报告会与移动端及官网使用同一账号同步。', '雙方檔案、歷史與報告會與行動端及官網使用同一帳號同步。', 'Both profiles, history, and reports sync with the same mobile and website account.', 'Ambos perfiles, el historial y los informes se sincronizan con la misma cuenta móvil y web.', '二人のプロフィール・履歴・レポートはモバイルとウェブの同じアカウントで同期されます。', '두 프로필과 기록, 보고서는 모바일·웹과 같은 계정으로 동기화됩니다.', 'โปรไฟล์ทั้งสอง ประวัติ และรายงานซิงก์กับบัญชีเดียวกันบนมือถือและเว็บ'],
  ['lingji.compatibility.newReading', '新建合婚', '新建合婚', 'New compatibility reading', 'Nueva lectura de compatibilidad', '新しい相性診断', '새 궁합 보기', 'ดูคู่ใหม่'],
  ['lingji.compatibility.search', '搜索双方姓名、八字或匹配等级', '搜尋雙方姓名、八字或匹配等級', 'Search either person, Bazi, or match level', 'Buscar persona, Bazi o nivel de afinidad', '名前・八字・相性ランクで検索', '이름, 사주 또는 궁합 등급 검색', 'ค้นหาชื่อ ดวง หรือระดับความเข้ากัน'],
  ['lingji.compatibility.loadingHistory', '正在读取云端合婚记录…', '正在讀取雲端合婚記錄…', 'Loading cloud compatibility records…', 'Cargando registros de compatibilidad…', 'クラウドの相性記録を読み込み中…', '클라우드 궁합 기록을 불러오는 중…', 'กำลังโหลดบันทึกดูคู่จากคลาวด์…'],
  ['lingji.compatibility.emptyHistory', '还没有保存过合婚记录', '還沒有儲存過合婚記錄', 'No saved compatibility records yet.', 'Aún no hay registros de compatibilidad.', '保存された相性記録はまだありません。', '저장된 궁합 기록이 아직 없습니다.', 'ยังไม่มีบันทึกดูคู่'],
  ['lingji.compatibility.noMatch', '当前筛选没有匹配的合婚记录', '目前篩選沒有符合的合婚記錄', 'No compatibility records match these filters.', 'Ningún registro coincide con estos filtros.', 'この条件に合う相性記録はありません。', '조건에 맞는 궁합 기록이 없습니다.', 'ไม่มีบันทึกดูคู่ที่ตรงกับตัวกรอง'],
  ['lingji.compatibility.selectRecord', '选择这条合婚记录', '選擇這條合婚記錄', 'Select this compatibility record', 'Seleccionar este registro', 'この相性記録を選択', '이 궁합 기록 선택', 'เลือกบันทึกดูคู่นี้'],
  ['lingji.compatibility.composeEyebrow', '双人合参', '雙人合參', 'Paired reading', 'Lectura en pareja', '二人の照合', '두 사람 함께 보기', 'อ่านคู่กัน'],
  ['lingji.compatibility.composeTitle', '并看两张命盘的互补与相处节律', '並看兩張命盤的互補與相處節律', 'Read how two charts complement and challenge each other', 'Mira cómo dos cartas se complementan y se desafían', '二つの命盤の補い合いと付き合いのリズムを読む', '두 명반이 서로 보완하고 부딪히는 흐름을 봅니다', 'ดูว่าดวงสองดวงเติมเต็มและท้าทายกันอย่างไร'],
  ['lingji.compatibility.composeHint', '从账号云端选择两个出生时辰准确的档案；对象一与对象二只是位置标签，不限制性别组合。', '從帳號雲端選擇兩個出生時辰準確的檔案；對象一與對象二只是位置標籤，不限制性別組合。', 'Choose two exact-hour cloud profiles. Person one and two are positional labels and do not restrict genders.', 'Elige dos perfiles con hora exacta. Persona 1 y 2 son solo posiciones y no limitan el género.', '出生時刻が正確なクラウドのプロフィールを二つ選んでください。対象一・二は位置の名前で、性別の組み合わせは問いません。', '출생 시각이 정확한 클라우드 프로필 두 개를 고르세요. 대상 1·2는 위치 표시일 뿐 성별을 제한하지 않습니다.', 'เลือกโปรไฟล์ที่มีเวลาเกิดแน่นอนสองรายการ คนที่ 1 และ 2 เป็นเพียงตำแหน่ง ไม่จำกัดเพศ'],
  ['lingji.compatibility.selectFirstProfile', '选择对象一档案', '選擇對象一檔案', 'Select the first profile', 'Elige el primer perfil', '対象一のプロフィールを選択', '대상 1 프로필 선택', 'เลือกโปรไฟล์คนที่ 1'],
  ['lingji.compatibility.selectSecondProfile', '选择对象二档案', '選擇對象二檔案', 'Select the second profile', 'Elige el segundo perfil', '対象二のプロフィールを選択', '대상 2 프로필 선택', 'เลือกโปรไฟล์คนที่ 2'],
  ['lingji.compatibility.profileSourceRequired', '请先让账号命盘同步完成；本地示例档案不会提交给合婚服务。', '請先讓帳號命盤同步完成；本地示例檔案不會提交給合婚服務。', 'Wait for account profiles to sync. Local samples are never sent to compatibility.', 'Espera a que se sincronicen los perfiles. Las muestras locales nunca se envían.', 'アカウントの命盤の同期を待ってください。ローカルのサンプルは送信されません。', '계정 명반 동기화를 기다려 주세요. 로컬 예시는 전송되지 않습니다.', 'โปรดรอให้โปรไฟล์ในบัญชีซิงก์ ตัวอย่างในเครื่องจะไม่ถูกส่ง'],
  ['lingji.compatibility.profileInvalid', '所选档案缺少有效八字、命宫或准确出生时辰，请先完善命盘。', '所選檔案缺少有效八字、命宮或準確出生時辰，請先完善命盤。', 'A selected profile lacks valid Bazi, Life Palace, or an exact birth hour.', 'Un perfil elegido no tiene Bazi válido, Palacio de la Vida u hora exacta.', '選んだプロフィールに有効な八字・命宮・正確な出生時刻がありません。', '선택한 프로필에 유효한 사주, 명궁 또는 정확한 출생 시각이 없습니다.', 'โปรไฟล์ที่เลือกไม่มีดวง ตำแหน่งชะตา หรือเวลาเกิดที่แน่นอน'],
  ['lingji.compatibility.sameProfile', '不能用同一个档案与自己合婚，请选择两位不同对象。', '不能用同一個檔案與自己合婚，請選擇兩位不同對象。', 'Choose two different profiles; a profile cannot be matched with itself.', 'Elige dos perfiles distintos; uno no puede compararse consigo mismo.', '同じプロフィール同士は照合できません。別々の二人を選んでください。', '같은 프로필끼리는 볼 수 없습니다. 서로 다른 두 사람을 고르세요.', 'เลือกโปรไฟล์ที่ต่างกันสองรายการ ไม่สามารถจับคู่กับตัวเองได้'],
  ['lingji.compatibility.pairReady', '双方命盘已就绪', '雙方命盤已就緒', 'Both charts are ready', 'Las dos cartas están listas', '二人の命盤の準備ができました', '두 명반이 준비되었습니다', 'ดวงทั้งสองพร้อมแล้ว'],
  ['lingji.compatibility.mingGong', '命宫', '命宮', 'Life Palace', 'Palacio de la Vida', '命宮', '명궁', 'ตำแหน่งชะตา'],
  ['lingji.compatibility.syncDescription', '记录只进入私人档案合婚，不会加入合缘大厅；保存免费，确认生成时才按中阶价格扣除泓贝。', '記錄只進入私人檔案合婚，不會加入合緣大廳；儲存免費，確認生成時才按中階價格扣除泓貝。', 'Records stay in private archive matching and never enter the public pool. Saving is free; generation charges the middle-analysis price.', 'Los registros quedan en tu archivo privado y nunca pasan al espacio público. Guardar es gratis; generar cobra el precio medio.', '記録は個人の照合だけに使われ、公開の場には入りません。保存は無料、生成時に中位の価格を差し引きます。', '기록은 개인 궁합에만 쓰이고 공개 공간에 들어가지 않습니다. 저장은 무료이며 생성할 때 중간 가격이 차감됩니다.', 'บันทึกอยู่ในการจับคู่ส่วนตัว ไม่เข้าสู่พื้นที่สาธารณะ บันทึกฟรี การสร้างคิดราคาระดับกลาง'],
  ['lingji.compatibility.analysisEyebrow', '八字合婚 · AI', '八字合婚 · AI', 'Compatibility · AI', 'Compatibilidad · IA', '八字の相性 · AI', '사주 궁합 · AI', 'ดูคู่ · AI'],
  ['lingji.compatibility.matchScore', '综合匹配度', '綜合匹配度', 'Overall match', 'Afinidad global', '総合相性', '종합 궁합', 'ความเข้ากันโดยรวม'],
  ['lingji.compatibility.matchLevel', '婚配等级', '婚配等級', 'Match level', 'Nivel de afinidad', '相性ランク', '궁합 등급', 'ระดับความเข้ากัน'],
  ['lingji.compatibility.loadingReport', '正在读取完整合婚报告…', '正在讀取完整合婚報告…', 'Loading the full compatibility report…', 'Cargando el informe completo…', '相性レポート全文を読み込み中…', '궁합 보고서 전체를 불러오는 중…', 'กำลังโหลดรายงานดูคู่ฉบับเต็ม…'],
  ['lingji.compatibility.savedTitle', '双方命盘已保存', '雙方命盤已儲存', 'Both charts are saved', 'Las dos cartas están guardadas', '二人の命盤を保存しました', '두 명반이 저장되었습니다', 'บันทึกดวงทั้งสองแล้ว'],
  ['lingji.compatibility.savedHint', '保存不扣费；确认生成后才提交 AI 合婚分析，也可以稍后从历史继续。', '儲存不扣費；確認生成後才提交 AI 合婚分析，也可以稍後從歷史繼續。', 'Saving is free. The AI reading starts only after you confirm; you can also continue later from history.', 'Guardar es gratis. La lectura con IA empieza solo al confirmar; también puedes seguir luego desde el historial.', '保存は無料です。確認後に AI 分析を始めます。後で履歴から続けることもできます。', '저장은 무료입니다. 확인한 뒤에 AI 분석이 시작되며, 나중에 기록에서 이어갈 수도 있습니다.', 'บันทึกฟรี การวิเคราะห์ด้วย AI เริ่มเมื่อคุณยืนยัน หรือทำต่อภายหลังจากประวัติได้'],
  ['lingji.compatibility.failedHint', '本次生成未完成，合婚记录仍在历史中，可以再次尝试。', '本次生成未完成，合婚記錄仍在歷史中，可以再次嘗試。', 'Generation did not finish. The pair remains saved and can be retried.', 'La generación no terminó. La pareja sigue guardada y puedes reintentarlo.', '生成は完了しませんでした。記録は残っているので再試行できます。', '생성이 끝나지 않았습니다. 기록은 남아 있으니 다시 시도할 수 있습니다.', 'การสร้างไม่สำเร็จ คู่นี้ยังบันทึกอยู่และลองใหม่ได้'],
  ['lingji.compatibility.confirmTitle', '确认生成姻缘合婚报告', '確認生成姻緣合婚報告', 'Confirm compatibility report', 'Confirmar informe de compatibilidad', '相性レポートの生成を確認', '궁합 보고서 생성 확인', 'ยืนยันการสร้างรายงานดูคู่'],
  ['lingji.compatibility.confirmDescription', '保存本身免费；确认后才提交生成任务，并按当前账号的中阶分析价格与会员倍率扣费。', '儲存本身免費；確認後才提交生成任務，並按目前帳號的中階分析價格與會員倍率扣費。', 'Saving is free. Confirmation starts generation at the account middle-analysis price and multiplier.', 'Guardar es gratis. Al confirmar empieza la generación al precio medio de tu cuenta y su multiplicador.', '保存は無料です。確認すると、アカウントの中位価格と倍率で生成を始めます。', '저장은 무료입니다. 확인하면 계정의 중간 분석 가격과 배율로 생성이 시작됩니다.', 'บันทึกฟรี เมื่อยืนยันจะเริ่มสร้างตามราคาระดับกลางและตัวคูณของบัญชี'],
  ['lingji.compatibility.historyLoadFailed', '合婚历史读取失败，请稍后重试。', '合婚歷史讀取失敗，請稍後重試。', 'Could not load compatibility history. Try again shortly.', 'No se pudo cargar el historial. Inténtalo en breve.', '相性の履歴を読み込めませんでした。しばらくして再試行してください。', '궁합 기록을 불러오지 못했습니다. 잠시 후 다시 시도하세요.', 'โหลดประวัติดูคู่ไม่ได้ โปรดลองใหม่ภายหลัง'],
  ['lingji.compatibility.reportLoadFailed', '完整合婚报告读取失败，请重试。', '完整合婚報告讀取失敗，請重試。', 'Could not load the full compatibility report. Try again.', 'No se pudo cargar el informe completo. Inténtalo de nuevo.', '相性レポート全文を読み込めませんでした。再試行してください。', '궁합 보고서 전체를 불러오지 못했습니다. 다시 시도하세요.', 'โหลดรายงานดูคู่ฉบับเต็มไม่ได้ โปรดลองใหม่'],
  ['lingji.compatibility.savedSuccess', '合婚记录已保存，未扣除泓贝。', '合婚記錄已儲存，未扣除泓貝。', 'Compatibility record saved. No credits charged.', 'Registro guardado. No se cobraron créditos.', '相性記録を保存しました。泓貝は消費していません。', '궁합 기록을 저장했습니다. 홍베는 차감되지 않았습니다.', 'บันทึกดูคู่แล้ว ไม่มีการหักเครดิต'],
  ['lingji.compatibility.deleteConfirm', '确定删除选中的 {{count}} 条合婚记录吗？此操作会同步到账号云端。', '確定刪除選中的 {{count}} 條合婚記錄嗎？此操作會同步到帳號雲端。', 'Delete {{count}} selected compatibility records? This syncs to the account cloud.', '¿Eliminar {{count}} registros seleccionados? El cambio se sincroniza con la nube.', '選択した {{count}} 件の相性記録を削除しますか？アカウントのクラウドに同期されます。', '선택한 궁합 기록 {{count}}개를 삭제할까요? 계정 클라우드에 동기화됩니다.', 'ลบบันทึกดูคู่ที่เลือก {{count}} รายการหรือไม่ การลบจะซิงก์กับคลาวด์'],
  ['lingji.compatibility.deletedSuccess', '所选合婚记录已删除。', '所選合婚記錄已刪除。', 'Selected compatibility records deleted.', 'Registros seleccionados eliminados.', '選択した相性記録を削除しました。', '선택한 궁합 기록을 삭제했습니다.', 'ลบบันทึกดูคู่ที่เลือกแล้ว'],
  ['lingji.partnership.description', '从云端档案组成 2–9 人的团队，看合作契合与财运。', '從雲端檔案組成 2–9 人的團隊，看合作契合與財運。', 'Build a team of 2–9 cloud profiles and read its cooperation and wealth.', 'Forma un equipo de 2 a 9 perfiles y lee su cooperación y riqueza.', 'クラウドのプロフィールで 2〜9 人のチームを作り、協力と金運を読みます。', '클라우드 프로필로 2~9명의 팀을 만들어 협력과 재물운을 봅니다.', 'จัดทีม 2–9 คนจากโปรไฟล์บนคลาวด์ แล้วดูความร่วมมือและการเงิน'],
  ['lingji.partnership.eyebrow', '合势 · 合伙求财', '合勢 · 合夥求財', 'Team synergy · partnership', 'Sinergia · socios', 'チームの相乗 · 共同事業', '팀 시너지 · 동업', 'พลังทีม · หุ้นส่วน'],
  ['lingji.partnership.signInTitle', '登录后进行合伙求财', '登入後進行合夥求財', 'Sign in for partnership analysis', 'Inicia sesión para el análisis de socios', 'ログインして共同事業を診断', '로그인하고 동업 분석하기', 'เข้าสู่ระบบเพื่อวิเคราะห์หุ้นส่วน'],
  ['lingji.partnership.signInDescription', '团队命盘、历史和报告会与移动端及官网使用同一账号同步。', '團隊命盤、歷史和報告會與行動端及官網使用同一帳號同步。', 'Team charts, history, and reports sync with the same mobile and website account.', 'Las cartas del equipo, el historial y los informes se sincronizan con la misma cuenta.', 'チームの命盤・履歴・レポートはモバイルとウェブの同じアカウントで同期されます。', '팀 명반과 기록, 보고서는 모바일·웹과 같은 계정으로 동기화됩니다.', 'ดวงของทีม ประวัติ และรายงานซิงก์กับบัญชีเดียวกันบนมือถือและเว็บ'],
  ['lingji.partnership.newTeam', '新建合伙团队', '新建合夥團隊', 'New partnership team', 'Nuevo equipo de socios', '新しいチーム', '새 동업 팀', 'ทีมหุ้นส่วนใหม่'],
  ['lingji.partnership.search', '搜索合伙人姓名、八字或匹配度', '搜尋合夥人姓名、八字或匹配度', 'Search partner, Bazi, or match score', 'Buscar socio, Bazi o afinidad', '名前・八字・相性で検索', '동업자, 사주 또는 궁합 점수 검색', 'ค้นหาหุ้นส่วน ดวง หรือคะแนน'],
  ['lingji.partnership.loadingHistory', '正在读取云端合伙记录…', '正在讀取雲端合夥記錄…', 'Loading cloud partnership records…', 'Cargando registros de socios…', 'クラウドの共同事業記録を読み込み中…', '클라우드 동업 기록을 불러오는 중…', 'กำลังโหลดบันทึกหุ้นส่วนจากคลาวด์…'],
  ['lingji.partnership.emptyHistory', '还没有保存过合伙记录', '還沒有儲存過合夥記錄', 'No saved partnership records yet.', 'Aún no hay registros de socios.', '保存された共同事業記録はまだありません。', '저장된 동업 기록이 아직 없습니다.', 'ยังไม่มีบันทึกหุ้นส่วน'],
  ['lingji.partnership.noMatch', '当前筛选没有匹配的合伙记录', '目前篩選沒有符合的合夥記錄', 'No partnership records match these filters.', 'Ningún registro de socios coincide con los filtros.', 'この条件に合う共同事業記録はありません。', '조건에 맞는 동업 기록이 없습니다.', 'ไม่มีบันทึกหุ้นส่วนที่ตรงกับตัวกรอง'],
  ['lingji.partnership.selectRecord', '选择这条合伙记录', '選擇這條合夥記錄', 'Select this partnership record', 'Seleccionar este registro de socios', 'この共同事業記録を選択', '이 동업 기록 선택', 'เลือกบันทึกหุ้นส่วนนี้'],
  ['lingji.partnership.composeEyebrow', '多人合参', '多人合參', 'Team reading', 'Lectura de equipo', 'チームの照合', '팀 함께 보기', 'อ่านทั้งทีม'],
  ['lingji.partnership.composeTitle', '把每位合伙人的命盘放进同一张协作图', '把每位合夥人的命盤放進同一張協作圖', 'Place every partner chart into one team matrix', 'Reúne la carta de cada socio en una sola matriz', 'パートナー全員の命盤を一枚の協力図に並べる', '동업자 모두의 명반을 하나의 협업도에 놓습니다', 'วางดวงของหุ้นส่วนทุกคนไว้ในแผนภาพเดียว'],
  ['lingji.partnership.composeHint', '从账号云端选择 2–9 个出生时辰准确的不同档案；添加或替换会自动重新校验。', '從帳號雲端選擇 2–9 個出生時辰準確的不同檔案；新增或替換會自動重新校驗。', 'Choose 2–9 different exact-hour cloud profiles. Adding or replacing a partner revalidates the team.', 'Elige de 2 a 9 perfiles distintos con hora exacta. Añadir o cambiar un socio vuelve a validar el equipo.', '出生時刻が正確な別々のプロフィールを 2〜9 件選んでください。追加や入れ替えのたびに再確認します。', '출생 시각이 정확한 서로 다른 프로필을 2~9개 고르세요. 추가하거나 바꾸면 다시 확인합니다.', 'เลือกโปรไฟล์ที่ต่างกัน 2–9 รายการที่มีเวลาเกิดแน่นอน การเพิ่มหรือเปลี่ยนจะตรวจทีมใหม่'],
  ['lingji.partnership.profileSourceRequired', '请先让账号命盘同步完成；本地示例档案不会提交给合伙服务。', '請先讓帳號命盤同步完成；本地示例檔案不會提交給合夥服務。', 'Wait for account profiles to sync. Local samples are never sent to partnership analysis.', 'Espera a que se sincronicen los perfiles. Las muestras locales nunca se envían.', 'アカウントの命盤の同期を待ってください。ローカルのサンプルは送信されません。', '계정 명반 동기화를 기다려 주세요. 로컬 예시는 전송되지 않습니다.', 'โปรดรอให้โปรไฟล์ในบัญชีซิงก์ ตัวอย่างในเครื่องจะไม่ถูกส่ง'],
  ['lingji.partnership.profileInvalid', '请为每个位置选择有效八字、命宫和准确出生时辰的档案。', '請為每個位置選擇有效八字、命宮和準確出生時辰的檔案。', 'Choose a valid profile with Bazi, Life Palace, and exact birth hour for every slot.', 'Elige para cada puesto un perfil con Bazi, Palacio de la Vida y hora exacta.', 'すべての枠に、有効な八字・命宮・正確な出生時刻のあるプロフィールを選んでください。', '모든 자리에 유효한 사주, 명궁, 정확한 출생 시각이 있는 프로필을 고르세요.', 'เลือกโปรไฟล์ที่มีดวง ตำแหน่งชะตา และเวลาเกิดแน่นอนให้ทุกช่อง'],
  ['lingji.partnership.duplicateProfile', '同一档案不能重复担任合伙人，请选择不同对象。', '同一檔案不能重複擔任合夥人，請選擇不同對象。', 'A profile cannot fill multiple partner slots. Choose different people.', 'Un perfil no puede ocupar varios puestos. Elige personas distintas.', '同じプロフィールを複数の枠に入れることはできません。別の人を選んでください。', '한 프로필이 여러 자리를 차지할 수 없습니다. 다른 사람을 고르세요.', 'โปรไฟล์เดียวใช้หลายช่องไม่ได้ โปรดเลือกคนอื่น'],
  ['lingji.partnership.teamReady', '{{count}} 位合伙人命盘已就绪', '{{count}} 位合夥人命盤已就緒', '{{count}} partner charts ready', '{{count}} cartas de socios listas', '{{count}} 人の命盤の準備ができました', '동업자 {{count}}명의 명반이 준비되었습니다', 'ดวงหุ้นส่วน {{count}} คนพร้อมแล้ว'],
  ['lingji.partnership.mingGong', '命宫', '命宮', 'Life Palace', 'Palacio de la Vida', '命宮', '명궁', 'ตำแหน่งชะตา'],
  ['lingji.partnership.partnerNumber', '合伙人 {{number}}', '合夥人 {{number}}', 'Partner {{number}}', 'Socio {{number}}', 'パートナー {{number}}', '동업자 {{number}}', 'หุ้นส่วน {{number}}'],
  ['lingji.partnership.selectProfile', '选择云端档案', '選擇雲端檔案', 'Select cloud profile', 'Elegir perfil de la nube', 'クラウドのプロフィールを選択', '클라우드 프로필 선택', 'เลือกโปรไฟล์บนคลาวด์'],
  ['lingji.partnership.addPartner', '添加合伙人', '新增合夥人', 'Add partner', 'Añadir socio', 'パートナーを追加', '동업자 추가', 'เพิ่มหุ้นส่วน'],
  ['lingji.partnership.removePartner', '移除合伙人 {{number}}', '移除合夥人 {{number}}', 'Remove partner {{number}}', 'Quitar socio {{number}}', 'パートナー {{number}} を外す', '동업자 {{number}} 제거', 'นำหุ้นส่วน {{number}} ออก'],
  ['lingji.partnership.maxReached', '已达 9 人上限', '已達 9 人上限', '9-person limit reached', 'Límite de 9 personas', '9 人の上限に達しました', '9명 한도에 도달했습니다', 'ครบ 9 คนแล้ว'],
  ['lingji.partnership.syncDescription', '团队记录与移动端、官网同步；保存免费，确认生成时才按中阶价格扣除泓贝。', '團隊記錄與行動端、官網同步；儲存免費，確認生成時才按中階價格扣除泓貝。', 'Team records sync with mobile and web. Saving is free; generation charges the middle-analysis price.', 'Los equipos se sincronizan con móvil y web. Guardar es gratis; generar cobra el precio medio.', 'チームの記録はモバイルとウェブで同期されます。保存は無料、生成時に中位の価格を差し引きます。', '팀 기록은 모바일·웹과 동기화됩니다. 저장은 무료이며 생성할 때 중간 가격이 차감됩니다.', 'บันทึกทีมซิงก์กับมือถือและเว็บ บันทึกฟรี การสร้างคิดราคาระดับกลาง'],
  ['lingji.partnership.historyLoadFailed', '合伙历史读取失败，请稍后重试。', '合夥歷史讀取失敗，請稍後重試。', 'Could not load partnership history. Try again shortly.', 'No se pudo cargar el historial de socios. Inténtalo en breve.', '共同事業の履歴を読み込めませんでした。しばらくして再試行してください。', '동업 기록을 불러오지 못했습니다. 잠시 후 다시 시도하세요.', 'โหลดประวัติหุ้นส่วนไม่ได้ โปรดลองใหม่ภายหลัง'],
  ['lingji.partnership.reportLoadFailed', '完整合伙报告读取失败，请重试。', '完整合夥報告讀取失敗，請重試。', 'Could not load the full partnership report. Try again.', 'No se pudo cargar el informe completo de socios. Inténtalo de nuevo.', '共同事業レポート全文を読み込めませんでした。再試行してください。', '동업 보고서 전체를 불러오지 못했습니다. 다시 시도하세요.', 'โหลดรายงานหุ้นส่วนฉบับเต็มไม่ได้ โปรดลองใหม่'],
  ['lingji.partnership.savedSuccess', '合伙团队已保存，未扣除泓贝。', '合夥團隊已儲存，未扣除泓貝。', 'Partnership team saved. No credits charged.', 'Equipo guardado. No se cobraron créditos.', 'チームを保存しました。泓貝は消費していません。', '동업 팀을 저장했습니다. 홍베는 차감되지 않았습니다.', 'บันทึกทีมแล้ว ไม่มีการหักเครดิต'],
  ['lingji.partnership.savedHint', '保存不扣费；确认生成后才提交 AI 合伙分析，也可以稍后从历史继续。', '儲存不扣費；確認生成後才提交 AI 合夥分析，也可以稍後從歷史繼續。', 'Saving is free. The AI reading starts only after you confirm; you can also continue later from history.', 'Guardar es gratis. La lectura con IA empieza solo al confirmar; también puedes seguir luego desde el historial.', '保存は無料です。確認後に AI 分析を始めます。後で履歴から続けることもできます。', '저장은 무료입니다. 확인한 뒤에 AI 분석이 시작되며, 나중에 기록에서 이어갈 수도 있습니다.', 'บันทึกฟรี การวิเคราะห์ด้วย AI เริ่มเมื่อคุณยืนยัน หรือทำต่อภายหลังจากประวัติได้'],
  ['lingji.partnership.deleteConfirm', '确定删除选中的 {{count}} 条合伙记录吗？此操作会同步到账号云端。', '確定刪除選中的 {{count}} 條合夥記錄嗎？此操作會同步到帳號雲端。', 'Delete {{count}} selected partnership records? This syncs to the account cloud.', '¿Eliminar {{count}} registros de socios? El cambio se sincroniza con la nube.', '選択した {{count}} 件の共同事業記録を削除しますか？アカウントのクラウドに同期されます。', '선택한 동업 기록 {{count}}개를 삭제할까요? 계정 클라우드에 동기화됩니다.', 'ลบบันทึกหุ้นส่วนที่เลือก {{count}} รายการหรือไม่ การลบจะซิงก์กับคลาวด์'],
  ['lingji.partnership.deletedSuccess', '所选合伙记录已删除。', '所選合夥記錄已刪除。', 'Selected partnership records deleted.', 'Registros de socios eliminados.', '選択した共同事業記録を削除しました。', '선택한 동업 기록을 삭제했습니다.', 'ลบบันทึกหุ้นส่วนที่เลือกแล้ว'],
  ['lingji.partnership.analysisEyebrow', '合伙求财 · AI', '合夥求財 · AI', 'Partnership · AI', 'Socios · IA', '共同事業 · AI', '동업 · AI', 'หุ้นส่วน · AI'],
  ['lingji.partnership.loadingReport', '正在读取完整合伙报告…', '正在讀取完整合夥報告…', 'Loading the full partnership report…', 'Cargando el informe completo de socios…', '共同事業レポート全文を読み込み中…', '동업 보고서 전체를 불러오는 중…', 'กำลังโหลดรายงานหุ้นส่วนฉบับเต็ม…'],
  ['lingji.partnership.savedTitle', '合伙团队已保存', '合夥團隊已儲存', 'Partnership team saved', 'Equipo guardado', 'チームを保存しました', '동업 팀이 저장되었습니다', 'บันทึกทีมแล้ว'],
  ['lingji.partnership.failedHint', '本次生成未完成，合伙记录仍在历史中，可以再次尝试。', '本次生成未完成，合夥記錄仍在歷史中，可以再次嘗試。', 'Generation did not finish. The team remains saved and can be retried.', 'La generación no terminó. El equipo sigue guardado y puedes reintentarlo.', '生成は完了しませんでした。チームは保存されたままなので再試行できます。', '생성이 끝나지 않았습니다. 팀은 저장되어 있으니 다시 시도할 수 있습니다.', 'การสร้างไม่สำเร็จ ทีมยังบันทึกอยู่และลองใหม่ได้'],
  ['lingji.partnership.confirmTitle', '确认生成合伙求财报告', '確認生成合夥求財報告', 'Confirm partnership report', 'Confirmar informe de socios', '共同事業レポートの生成を確認', '동업 보고서 생성 확인', 'ยืนยันการสร้างรายงานหุ้นส่วน'],
  ['lingji.partnership.confirmDescription', '保存本身免费；确认后才提交生成任务，并按当前账号的中阶分析价格与会员倍率扣费。', '儲存本身免費；確認後才提交生成任務，並按目前帳號的中階分析價格與會員倍率扣費。', 'Saving is free. Confirmation starts generation at the account middle-analysis price and multiplier.', 'Guardar es gratis. Al confirmar empieza la generación al precio medio de tu cuenta y su multiplicador.', '保存は無料です。確認すると、アカウントの中位価格と倍率で生成を始めます。', '저장은 무료입니다. 확인하면 계정의 중간 분석 가격과 배율로 생성이 시작됩니다.', 'บันทึกฟรี เมื่อยืนยันจะเริ่มสร้างตามราคาระดับกลางและตัวคูณของบัญชี'],
  ['lingji.partnership.matchScore', '团队契合度', '團隊契合度', 'Team match', 'Afinidad del equipo', 'チームの相性', '팀 궁합', 'ความเข้ากันของทีม'],
  ['lingji.partnership.teamCount', '{{count}} 位合伙人', '{{count}} 位合夥人', '{{count}} partners', '{{count}} socios', '{{count}} 人のパートナー', '동업자 {{count}}명', 'หุ้นส่วน {{count}} คน'],
];

type Row = readonly [key: string, zhHans: string, zhHant: string, en: string, es: string, ja: string, ko: string, th: string];

const STATUS_ROWS: readonly Row[] = [
  ['status.saved', '已保存', '已儲存', 'Saved', 'Guardado', '保存済み', '저장됨', 'บันทึกแล้ว'],
  ['status.generating', '生成中', '生成中', 'Generating', 'Generando', '生成中', '생성 중', 'กำลังสร้าง'],
  ['status.completed', '已完成', '已完成', 'Completed', 'Completado', '完了', '완료', 'เสร็จแล้ว'],
  ['status.failed', '生成失败', '生成失敗', 'Generation failed', 'La generación falló', '生成に失敗', '생성 실패', 'สร้างไม่สำเร็จ'],
  ['notSelected', '未选择', '未選擇', 'Not Selected', 'Sin elegir', '未選択', '선택 안 함', 'ยังไม่เลือก'],
  ['save', '保存记录', '儲存記錄', 'Save', 'Guardar', '記録を保存', '기록 저장', 'บันทึก'],
  ['generating', '正在分析中...', '正在分析中...', 'Analyzing...', 'Analizando...', '分析中...', '분석 중...', 'กำลังวิเคราะห์...'],
  ['insufficientBalance', '余额不足', '餘額不足', 'Insufficient Balance', 'Saldo insuficiente', '残高不足', '잔액 부족', 'ยอดคงเหลือไม่พอ'],
  ['saveFailed', '保存失败', '儲存失敗', 'Save Failed', 'No se pudo guardar', '保存に失敗しました', '저장 실패', 'บันทึกไม่สำเร็จ'],
  ['generateFailed', '生成失败', '生成失敗', 'Generation Failed', 'La generación falló', '生成に失敗しました', '생성 실패', 'สร้างไม่สำเร็จ'],
  ['deleteFailed', '删除失败', '刪除失敗', 'Delete Failed', 'No se pudo eliminar', '削除に失敗しました', '삭제 실패', 'ลบไม่สำเร็จ'],
];

const HEHUN_ROWS: readonly Row[] = [
  ...STATUS_ROWS,
  ['title', '合婚合盘', '合婚合盤', 'Compatibility', 'Compatibilidad', '相性診断', '궁합', 'ดูคู่'],
  ['history', '合婚记录', '合婚記錄', 'History', 'Historial', '相性の記録', '궁합 기록', 'ประวัติ'],
  ['person1', '对象一', '對象一', 'Person 1', 'Persona 1', '対象一', '대상 1', 'คนที่ 1'],
  ['person2', '对象二', '對象二', 'Person 2', 'Persona 2', '対象二', '대상 2', 'คนที่ 2'],
  ['generate', '开始合婚', '開始合婚', 'AI Analysis', 'Análisis con IA', '相性を診断', '궁합 보기', 'วิเคราะห์ด้วย AI'],
  ['reportTitle', '姻缘合婚报告', '姻緣合婚報告', 'Marriage Compatibility Report', 'Informe de compatibilidad de pareja', '結婚相性レポート', '결혼 궁합 보고서', 'รายงานดูคู่ครอง'],
];

const HEHUO_ROWS: readonly Row[] = [
  ...STATUS_ROWS,
  ['title', '合伙求财', '合夥求財', 'Partnership', 'Socios', '共同事業', '동업', 'หุ้นส่วน'],
  ['history', '匹配记录', '匹配記錄', 'History', 'Historial', '照合の記録', '궁합 기록', 'ประวัติ'],
  ['reportTitle', '合伙求财报告', '合夥求財報告', 'Partnership Wealth Report', 'Informe de riqueza de socios', '共同事業・金運レポート', '동업 재물 보고서', 'รายงานหุ้นส่วนและการเงิน'],
  ['compatibilityBanner', '看看你们的合作契合度～', '看看你們的合作契合度～', 'Partner Match', 'Afinidad de socios', 'あなたたちの協力の相性は？', '함께 일하는 궁합은?', 'ความเข้ากันของหุ้นส่วน'],
  ['selectFromArchive', '从档案管理中选择', '從檔案管理中選擇', 'Select', 'Elegir', '記録から選択', '기록에서 선택', 'เลือก'],
  ['generate', '开始分析', '開始分析', 'AI Analysis', 'Análisis con IA', '分析を開始', '분석 시작', 'วิเคราะห์ด้วย AI'],
];

const MATCHING_COMMON_ROWS: readonly Row[] = [
  ['normal.male', '男', '男', 'Male', 'Hombre', '男性', '남성', 'ชาย'],
  ['normal.female', '女', '女', 'Female', 'Mujer', '女性', '여성', 'หญิง'],
];

export const HEHUN_TREES = rowsToTrees(HEHUN_ROWS);
export const HEHUO_TREES = rowsToTrees(HEHUO_ROWS);
export const MATCHING_COMMON_TREES = rowsToTrees(MATCHING_COMMON_ROWS);

/** The singular forms of the counted texts above. */
export const MATCHING_SINGULARS: readonly SingularRow[] = [
  ['lingji.compatibility.deleteConfirm', 'Delete {{count}} selected compatibility record? This syncs to the account cloud.', '¿Eliminar {{count}} registro seleccionado? El cambio se sincroniza con la nube.'],
  ['lingji.partnership.teamReady', '{{count}} partner chart ready', '{{count}} carta de socio lista'],
  ['lingji.partnership.deleteConfirm', 'Delete {{count}} selected partnership record? This syncs to the account cloud.', '¿Eliminar {{count}} registro de socios? El cambio se sincroniza con la nube.'],
  ['lingji.partnership.teamCount', '{{count}} partner', '{{count}} socio'],
];
