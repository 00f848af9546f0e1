// The bazi workspace's texts in th; an empty tree until that workspace supplies them.
import type { TextTree } from '../textTree';

const texts: TextTree = {};

export default texts;
