// The `bazi` namespace in es, fetched the first time that language is shown:
// for now the reference dictionary of the inspector.
import dictionary from '../dictionary/es';
import type { TextTree } from '../../../i18n/textTree';

const texts: TextTree = { ...dictionary };

export default texts;
