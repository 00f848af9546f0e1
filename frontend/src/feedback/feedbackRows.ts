// Texts of the feedback center: its rows of the `desktop` namespace and the
// `feedback` namespace, which only this view uses. Columns: key, zh-Hans,
// zh-Hant, en, es, ja, ko, th.
import type { DesktopRow, SingularRow } from '../i18n/desktopRow';
import { rowsToTrees, type PerLanguageTrees } from '../i18n/textTree';

export const FEEDBACK_DESKTOP_ROWS: readonly DesktopRow[] = [
  ['feedbackDesktop.eyebrow', '账户 · 服务支持', '帳戶 · 服務支援', 'Account · support', 'Cuenta · soporte', 'アカウント · サポート', '계정 · 고객 지원', 'บัญชี · ฝ่ายสนับสนุน'],
  ['feedbackDesktop.description', '提交问题或建议，跟进客服回复；与移动端共用同一反馈记录。', '提交問題或建議，追蹤客服回覆；與行動端共用同一意見回饋紀錄。', 'Report a problem or idea and follow the replies; tickets are shared with the mobile app.', 'Informa de un problema o una idea y sigue las respuestas; los tickets se comparten con la app móvil.', '問題や提案を送信してサポートの返信を確認できます。記録はモバイルアプリと共通です。', '문제나 제안을 보내고 답변을 확인하세요. 기록은 모바일 앱과 공유됩니다.', 'แจ้งปัญหาหรือข้อเสนอแนะและติดตามการตอบกลับ รายการใช้ร่วมกับแอปมือถือ'],
  ['feedbackDesktop.search', '按标题或描述搜索', '依標題或描述搜尋', 'Search by title or description', 'Buscar por título o descripción', 'タイトルまたは説明で検索', '제목 또는 설명으로 검색', 'ค้นหาตามหัวข้อหรือคำอธิบาย'],
  ['feedbackDesktop.searchAction', '搜索', '搜尋', 'Search', 'Buscar', '検索', '검색', 'ค้นหา'],
  ['feedbackDesktop.all', '全部', '全部', 'All', 'Todos', 'すべて', '전체', 'ทั้งหมด'],
  ['feedbackDesktop.tickets', '工单', '工單', 'Tickets', 'Tickets', 'チケット', '티켓', 'รายการแจ้ง'],
  ['feedbackDesktop.refresh', '刷新反馈列表', '重新整理意見回饋列表', 'Refresh the ticket list', 'Actualizar la lista de tickets', 'チケット一覧を更新', '티켓 목록 새로고침', 'รีเฟรชรายการแจ้ง'],
  ['feedbackDesktop.loading', '正在同步反馈…', '正在同步意見回饋…', 'Syncing feedback…', 'Sincronizando comentarios…', 'フィードバックを同期中…', '피드백 동기화 중…', 'กำลังซิงค์ข้อเสนอแนะ…'],
  ['feedbackDesktop.hostRequired', '请在桌面应用中同步反馈。', '請在桌面應用程式中同步意見回饋。', 'Use the desktop app to sync feedback.', 'Usa la aplicación de escritorio para sincronizar los comentarios.', 'フィードバックの同期はデスクトップアプリで行ってください。', '피드백 동기화는 데스크톱 앱에서 사용하세요.', 'โปรดใช้แอปเดสก์ท็อปเพื่อซิงค์ข้อเสนอแนะ'],
  ['feedbackDesktop.listFailed', '反馈列表读取失败，请重试。', '意見回饋列表讀取失敗，請重試。', 'Could not load tickets. Try again.', 'No se pudieron cargar los tickets. Inténtalo de nuevo.', 'チケットを読み込めませんでした。もう一度お試しください。', '티켓을 불러오지 못했습니다. 다시 시도하세요.', 'โหลดรายการแจ้งไม่สำเร็จ โปรดลองอีกครั้ง'],
  ['feedbackDesktop.detailFailed', '反馈会话读取失败，请重试。', '意見回饋對話讀取失敗，請重試。', 'Could not load the conversation.', 'No se pudo cargar la conversación.', '会話を読み込めませんでした。', '대화를 불러오지 못했습니다.', 'โหลดบทสนทนาไม่สำเร็จ'],
  ['feedbackDesktop.uploadFailed', '截图上传失败，请检查图片大小和网络。', '截圖上傳失敗，請檢查圖片大小和網路。', 'Image upload failed. Check its size and your connection.', 'No se pudo subir la imagen. Revisa su tamaño y tu conexión.', '画像をアップロードできませんでした。サイズと接続を確認してください。', '이미지를 올리지 못했습니다. 크기와 네트워크를 확인하세요.', 'อัปโหลดรูปภาพไม่สำเร็จ โปรดตรวจสอบขนาดไฟล์และการเชื่อมต่อ'],
  ['feedbackDesktop.imageExpired', '已失效', '已失效', 'Expired', 'Caducada', '期限切れ', '만료됨', 'หมดอายุ'],
  ['feedbackDesktop.formInvalid', '请填写标题和至少 10 字的详细描述。', '請填寫標題和至少 10 字的詳細描述。', 'Add a title and a description of at least 10 characters.', 'Añade un título y una descripción de al menos 10 caracteres.', 'タイトルと10文字以上の説明を入力してください。', '제목과 10자 이상의 설명을 입력하세요.', 'กรอกหัวข้อและคำอธิบายอย่างน้อย 10 ตัวอักษร'],
  ['feedbackDesktop.sent', '已发送追问', '已傳送追問', 'Message sent', 'Mensaje enviado', 'メッセージを送信しました', '메시지를 보냈습니다', 'ส่งข้อความแล้ว'],
  ['feedbackDesktop.threadHint', '原始反馈与后续追问按时间展示；已解决后发送消息会重新进入处理中。', '原始意見回饋與後續追問依時間顯示；已解決後傳送訊息會重新進入處理中。', 'Original feedback and replies appear in order. Sending after resolution reopens the ticket.', 'El comentario original y las respuestas aparecen en orden. Escribir tras la resolución reabre el ticket.', '元のフィードバックと返信は時系列で表示されます。解決済みの後に送信すると処理中に戻ります。', '원래 피드백과 답변이 시간순으로 표시됩니다. 해결된 뒤 메시지를 보내면 다시 처리 중이 됩니다.', 'ข้อเสนอแนะเดิมและการตอบกลับแสดงตามลำดับเวลา การส่งข้อความหลังแก้ไขแล้วจะเปิดรายการอีกครั้ง'],
  ['feedbackDesktop.selectTicket', '选择一条反馈', '選擇一則意見回饋', 'Select a ticket', 'Selecciona un ticket', 'チケットを選択', '티켓을 선택하세요', 'เลือกรายการแจ้ง'],
  ['feedbackDesktop.selectHint', '反馈原文、截图与客服会话会在这里展开。', '意見回饋原文、截圖與客服對話會在這裡展開。', 'The original report, images, and support thread appear here.', 'El informe original, las imágenes y la conversación con soporte aparecen aquí.', '元の報告、画像、サポートとのやり取りがここに表示されます。', '원래 내용, 이미지, 고객 지원 대화가 여기에 표시됩니다.', 'รายละเอียดเดิม รูปภาพ และบทสนทนากับฝ่ายสนับสนุนจะแสดงที่นี่'],
  ['feedbackDesktop.retry', '重试', '重試', 'Retry', 'Reintentar', '再試行', '다시 시도', 'ลองอีกครั้ง'],
  ['feedbackDesktop.removeImage', '移除图片', '移除圖片', 'Remove image', 'Quitar imagen', '画像を削除', '이미지 삭제', 'นำรูปภาพออก'],
  ['feedbackDesktop.send', '发送消息', '傳送訊息', 'Send message', 'Enviar mensaje', 'メッセージを送信', '메시지 보내기', 'ส่งข้อความ'],
  ['feedbackDesktop.delete', '删除待处理反馈', '刪除待處理意見回饋', 'Delete pending ticket', 'Eliminar ticket pendiente', '保留中のチケットを削除', '대기 중인 티켓 삭제', 'ลบรายการที่รอดำเนินการ'],
  ['feedbackDesktop.newTicket', '新反馈', '新意見回饋', 'New ticket', 'Nuevo ticket', '新しいチケット', '새 티켓', 'รายการแจ้งใหม่'],
  ['feedbackDesktop.cancel', '取消', '取消', 'Cancel', 'Cancelar', 'キャンセル', '취소', 'ยกเลิก'],
  ['feedbackDesktop.submitting', '提交中…', '提交中…', 'Submitting…', 'Enviando…', '送信中…', '제출 중…', 'กำลังส่ง…'],
];

const FEEDBACK_ROWS: readonly DesktopRow[] = [
  ['status.pending', '待处理', '待處理', 'Pending', 'Pendiente', '未対応', '대기 중', 'รอดำเนินการ'],
  ['status.processing', '处理中', '處理中', 'Processing', 'En curso', '対応中', '처리 중', 'กำลังดำเนินการ'],
  ['status.resolved', '已解决', '已解決', 'Resolved', 'Resuelto', '解決済み', '해결됨', 'แก้ไขแล้ว'],
  ['status.closed', '已关闭', '已關閉', 'Closed', 'Cerrado', '終了', '종료됨', 'ปิดแล้ว'],
  ['types.bug', '功能异常', '功能異常', 'Bug Report', 'Informe de error', '不具合報告', '오류 신고', 'แจ้งข้อผิดพลาด'],
  ['types.suggestion', '功能建议', '功能建議', 'Suggestion', 'Sugerencia', '機能の提案', '기능 제안', 'ข้อเสนอแนะ'],
  ['types.complaint', '服务投诉', '服務投訴', 'Complaint', 'Queja', 'サービスへの苦情', '서비스 불만', 'ร้องเรียนบริการ'],
  ['types.other', '其他问题', '其他問題', 'Other', 'Otro', 'その他', '기타', 'อื่น ๆ'],
  ['typeDescriptions.bug', '应用出现错误、崩溃或功能无法正常使用', '應用程式出現錯誤、當機或功能無法正常使用', 'Report errors, crashes, or malfunctions', 'Informa de errores, cierres inesperados o fallos', 'エラー、クラッシュ、動作不良を報告', '오류, 충돌, 기능 이상을 신고', 'แจ้งข้อผิดพลาด แอปค้าง หรือฟังก์ชันทำงานผิดปกติ'],
  ['typeDescriptions.suggestion', '对产品功能或体验的改进建议', '對產品功能或體驗的改進建議', 'Suggestions for product improvements', 'Sugerencias para mejorar el producto', '製品の改善に関する提案', '제품 개선을 위한 제안', 'ข้อเสนอเพื่อปรับปรุงผลิตภัณฑ์'],
  ['typeDescriptions.complaint', '对服务质量或客服的投诉', '對服務品質或客服的投訴', 'Complaints about service quality', 'Quejas sobre la calidad del servicio', 'サービス品質に関する苦情', '서비스 품질에 대한 불만', 'ร้องเรียนเกี่ยวกับคุณภาพบริการ'],
  ['typeDescriptions.other', '其他类型的反馈', '其他類型的意見回饋', 'Other types of feedback', 'Otros tipos de comentarios', 'その他のフィードバック', '기타 유형의 피드백', 'ข้อเสนอแนะประเภทอื่น'],
  ['myFeedback', '我的反馈', '我的意見回饋', 'My Feedback', 'Mis comentarios', 'マイフィードバック', '내 피드백', 'ข้อเสนอแนะของฉัน'],
  ['submitFeedback', '提交反馈', '提交意見回饋', 'Submit Feedback', 'Enviar comentario', 'フィードバックを送信', '피드백 보내기', 'ส่งข้อเสนอแนะ'],
  ['feedbackType', '反馈类型', '意見回饋類型', 'Feedback Type', 'Tipo de comentario', 'フィードバックの種類', '피드백 유형', 'ประเภทข้อเสนอแนะ'],
  ['feedbackTitle', '反馈标题', '意見回饋標題', 'Title', 'Título', 'タイトル', '제목', 'หัวข้อ'],
  ['feedbackDescription', '详细描述', '詳細描述', 'Description', 'Descripción', '詳細な説明', '상세 설명', 'รายละเอียด'],
  ['titlePlaceholder', '请输入反馈标题', '請輸入意見回饋標題', 'Enter a title', 'Escribe un título', 'タイトルを入力してください', '제목을 입력하세요', 'กรอกหัวข้อ'],
  ['descriptionPlaceholder', '请详细描述您遇到的问题或建议，以便我们更好地为您服务', '請詳細描述您遇到的問題或建議，以便我們更好地為您服務', 'Describe the problem or suggestion in detail so we can help you better', 'Describe el problema o la sugerencia con detalle para que podamos ayudarte mejor', 'より良い対応のため、問題や提案を詳しくご記入ください', '더 나은 도움을 드릴 수 있도록 문제나 제안을 자세히 적어 주세요', 'โปรดอธิบายปัญหาหรือข้อเสนอแนะโดยละเอียด เพื่อให้เราช่วยเหลือได้ดียิ่งขึ้น'],
  ['contact', '邮箱', '電子郵件', 'Email', 'Correo electrónico', 'メールアドレス', '이메일', 'อีเมล'],
  ['contactPlaceholder', '请输入邮箱地址', '請輸入電子郵件地址', 'Enter your email address', 'Escribe tu correo electrónico', 'メールアドレスを入力してください', '이메일 주소를 입력하세요', 'กรอกที่อยู่อีเมล'],
  ['contactHint', '选填，便于我们与您联系反馈进展', '選填，方便我們與您聯繫處理進度', 'Optional, so we can keep you updated', 'Opcional, para informarte del progreso', '任意。進捗をご連絡する際に使用します', '선택 사항이며, 진행 상황을 알려 드릴 때 사용합니다', 'ไม่บังคับ เพื่อให้เราแจ้งความคืบหน้าแก่คุณได้'],
  ['uploadImages', '上传截图（选填）', '上傳截圖（選填）', 'Upload screenshots (optional)', 'Subir capturas (opcional)', 'スクリーンショットを追加（任意）', '스크린샷 올리기 (선택)', 'อัปโหลดภาพหน้าจอ (ไม่บังคับ)'],
  ['uploadImagesTip', '最多上传5张图片，每张不超过5MB', '最多上傳5張圖片，每張不超過5MB', 'Up to 5 images, 5 MB each at most', 'Hasta 5 imágenes, de 5 MB como máximo cada una', '画像は5枚まで、1枚5MB以内', '이미지는 최대 5장, 장당 5MB 이하', 'ได้สูงสุด 5 รูป รูปละไม่เกิน 5MB'],
  ['emailInvalid', '请输入正确的邮箱格式', '請輸入正確的電子郵件格式', 'Please enter a valid email format', 'Introduce un correo electrónico válido', '正しいメールアドレスを入力してください', '올바른 이메일 형식을 입력하세요', 'โปรดกรอกอีเมลให้ถูกต้อง'],
  ['maxImagesReached', '最多只能上传{{max}}张图片', '最多只能上傳{{max}}張圖片', 'Maximum {{max}} images allowed', 'Se permiten {{max}} imágenes como máximo', '画像は最大{{max}}枚までです', '이미지는 최대 {{max}}장까지 올릴 수 있습니다', 'อัปโหลดได้สูงสุด {{max}} รูป'],
  ['submitSuccess', '提交成功！感谢您的反馈', '提交成功！感謝您的意見回饋', 'Submitted successfully! Thank you for your feedback', '¡Enviado! Gracias por tus comentarios', '送信しました。フィードバックありがとうございます', '제출되었습니다! 피드백 감사합니다', 'ส่งเรียบร้อย! ขอบคุณสำหรับข้อเสนอแนะ'],
  ['submitFailed', '提交失败，请稍后重试', '提交失敗，請稍後重試', 'Submission failed, please try again later', 'No se pudo enviar; inténtalo más tarde', '送信できませんでした。しばらくしてから再試行してください', '제출하지 못했습니다. 잠시 후 다시 시도하세요', 'ส่งไม่สำเร็จ โปรดลองอีกครั้งภายหลัง'],
  ['confirmDeleteMessage', '确定要删除这条反馈吗？', '確定要刪除這則意見回饋嗎？', 'Are you sure you want to delete this feedback?', '¿Seguro que quieres eliminar este comentario?', 'このフィードバックを削除しますか？', '이 피드백을 삭제할까요?', 'ต้องการลบข้อเสนอแนะนี้หรือไม่'],
  ['deleteSuccess', '删除成功', '刪除成功', 'Deleted successfully', 'Eliminado', '削除しました', '삭제했습니다', 'ลบเรียบร้อย'],
  ['deleteFailed', '删除失败，请稍后重试', '刪除失敗，請稍後重試', 'Delete failed, please try again later', 'No se pudo eliminar; inténtalo más tarde', '削除できませんでした。しばらくしてから再試行してください', '삭제하지 못했습니다. 잠시 후 다시 시도하세요', 'ลบไม่สำเร็จ โปรดลองอีกครั้งภายหลัง'],
  ['noFeedback', '暂无反馈记录', '暫無意見回饋紀錄', 'No feedback yet', 'Aún no hay comentarios', 'フィードバックはまだありません', '아직 피드백이 없습니다', 'ยังไม่มีข้อเสนอแนะ'],
  ['noFeedbackTip', '您还没有提交过反馈，遇到问题或有建议都可以告诉我们', '您還沒有提交過意見回饋，遇到問題或有建議都可以告訴我們', "You haven't submitted any feedback yet. Feel free to share your issues or suggestions with us", 'Aún no has enviado comentarios. Cuéntanos cualquier problema o sugerencia', 'まだフィードバックはありません。問題やご提案があればお気軽にお知らせください', '아직 보낸 피드백이 없습니다. 문제나 제안이 있으면 언제든 알려 주세요', 'คุณยังไม่เคยส่งข้อเสนอแนะ หากพบปัญหาหรือมีข้อเสนอแนะ แจ้งเราได้เลย'],
  ['adminReply', '管理员回复', '管理員回覆', 'Admin Reply', 'Respuesta del equipo', '管理者からの返信', '관리자 답변', 'การตอบกลับจากผู้ดูแล'],
  ['screenshots', '相关截图', '相關截圖', 'Screenshots', 'Capturas de pantalla', 'スクリーンショット', '스크린샷', 'ภาพหน้าจอ'],
  ['thread.admin', '客服', '客服', 'Support', 'Soporte', 'サポート', '고객 지원', 'ฝ่ายสนับสนุน'],
  ['thread.you', '我', '我', 'Me', 'Yo', '自分', '나', 'ฉัน'],
  ['thread.sendFailed', '发送失败，请稍后重试', '傳送失敗，請稍後重試', 'Failed to send, please try again.', 'No se pudo enviar; inténtalo de nuevo.', '送信できませんでした。もう一度お試しください。', '보내지 못했습니다. 다시 시도하세요.', 'ส่งไม่สำเร็จ โปรดลองอีกครั้ง'],
  ['thread.reopenHint', '该反馈已完结，发送新消息将重新开启', '該意見回饋已完結，傳送新訊息將重新開啟', 'This feedback is resolved. Sending a new message will reopen it.', 'Este comentario está resuelto. Enviar un mensaje nuevo lo reabrirá.', 'このフィードバックは解決済みです。新しいメッセージを送ると再開されます。', '이 피드백은 해결되었습니다. 새 메시지를 보내면 다시 열립니다.', 'ข้อเสนอแนะนี้แก้ไขแล้ว การส่งข้อความใหม่จะเปิดอีกครั้ง'],
  ['thread.closedHint', '该反馈已关闭，如有新问题请提交新反馈', '該意見回饋已關閉，如有新問題請提交新的意見回饋', 'This feedback is closed. Please submit new feedback for any new issues.', 'Este comentario está cerrado. Envía uno nuevo si tienes otro problema.', 'このフィードバックは終了しました。新しい問題は新規に送信してください。', '이 피드백은 종료되었습니다. 새 문제는 새 피드백으로 보내 주세요.', 'ข้อเสนอแนะนี้ปิดแล้ว หากมีปัญหาใหม่ โปรดส่งข้อเสนอแนะใหม่'],
  ['thread.closedPlaceholder', '反馈已关闭', '意見回饋已關閉', 'Feedback closed', 'Comentario cerrado', 'フィードバックは終了しました', '피드백이 종료되었습니다', 'ข้อเสนอแนะปิดแล้ว'],
  ['thread.inputPlaceholder', '输入消息…', '輸入訊息…', 'Type a message…', 'Escribe un mensaje…', 'メッセージを入力…', '메시지를 입력하세요…', 'พิมพ์ข้อความ…'],
];

/** The `feedback` namespace. */
export const FEEDBACK_TREES: PerLanguageTrees = rowsToTrees(FEEDBACK_ROWS);

/** The singular forms of the counted texts above. */
export const FEEDBACK_SINGULARS: readonly SingularRow[] = [['feedback:maxImagesReached', 'Maximum {{max}} image allowed', 'Se permite {{max}} imagen como máximo']];
